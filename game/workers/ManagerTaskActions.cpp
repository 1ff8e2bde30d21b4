// Manager: the task actions of the brain's table and their target finders. Each action looks for
// work of its kind for one worker among the last decision's candidates, claims the target so no
// other worker takes it, and gives the worker the task; the carry action forms a trip of nearby
// dropped items to the nearest market.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/workers/LittleGuy.h"

namespace {

using Tile = Manager::FarmTileData;
using TileList = std::vector<std::shared_ptr<Tile>>;

// Candidates closer than this to the worker are drawn at random; the first is taken otherwise.
constexpr float kNear = 2.0f;

constexpr float kStallWater = 1.5f;
constexpr float kStallHarvest = 1.5f;
constexpr float kStallCarry = 0.62f;
constexpr float kStallPlant = 0.2f;
constexpr float kStallWeed = 1.0f;
constexpr float kStallInteract = 1.5f;

engine::Vec2 Flat(engine::Vec3 p) { return engine::Vec2(p.x, p.y); }
engine::Vec2 CellOf(const Tile& tile) {
    return engine::Vec2(static_cast<float>(tile.tilePos.x), static_cast<float>(tile.tilePos.y));
}

// The finders' one rule over one list: among the usable entries, one drawn at random from those
// nearer than 2 (every one when not close), else the first. Two passes, nothing allocated.
template <class Entry, class Usable, class Where>
Entry* ChooseTarget(std::vector<Entry>& list, engine::Vec2 from, bool close, Usable usable, Where where) {
    const auto isNear = [&](const Entry& e) { return !close || engine::Vec2::Distance(from, where(e)) < kNear; };
    Entry* first = nullptr;
    int nearCount = 0;
    for (Entry& e : list) {
        if (!usable(e)) continue;
        if (!first) first = &e;
        if (isNear(e)) ++nearCount;
    }
    if (nearCount == 0) return first;
    int pick = engine::Random::Range(0, nearCount);
    for (Entry& e : list) {
        if (!usable(e) || !isNear(e)) continue;
        if (pick-- == 0) return &e;
    }
    return first;
}

// A cell of the list, claimed; none when no candidate is left. Near is measured to the cell's
// lower-left corner.
std::shared_ptr<Tile> ClaimTile(TileList& list, engine::Vec2 from, bool close) {
    std::shared_ptr<Tile>* chosen = ChooseTarget(
        list, from, close, [](const std::shared_ptr<Tile>& t) { return t && !t->currentlyTargeted; },
        [](const std::shared_ptr<Tile>& t) { return CellOf(*t); });
    if (!chosen) return nullptr;
    (*chosen)->currentlyTargeted = true;
    return *chosen;
}

engine::Vec2 WorkerPos(const LittleGuy& guy) { return Flat(guy.transform().position()); }

engine::SceneObject* ObjectOf(const engine::Ref<engine::SpriteRenderer>& renderer) {
    engine::SpriteRenderer* r = renderer.Get();
    return r ? &r->object() : nullptr;
}

// Gives the worker the task at the claimed cell, with the cell's sprite object when one is named;
// false when no cell was found.
bool TileTask(LittleGuy& guy, const std::shared_ptr<Tile>& tile, TasksToAccomplish task, float stall,
              engine::Ref<engine::SpriteRenderer> Tile::*sprite = nullptr) {
    if (!tile) return false;
    guy.SetTask(CellOf(*tile), task, stall, sprite ? ObjectOf((*tile).*sprite) : nullptr);
    return true;
}

// The farm tilemap's cell holding the point (the floor of it without a tilemap).
engine::Vec2 CellAt(const Manager& m, engine::Vec3 p) {
    if (const engine::Tilemap* map = m.farmTilemap.Get()) {
        const engine::Vec3i c = map->WorldToCell(p);
        return engine::Vec2(static_cast<float>(c.x), static_cast<float>(c.y));
    }
    return engine::Vec2(std::floor(p.x), std::floor(p.y));
}

}  // namespace

// ---------------------------------------------------------------- finders

std::shared_ptr<Manager::FarmTileData> Manager::GetRandomUnwateredTile(bool close, engine::Vec2 pos) {
    return ClaimTile(brain_WaterableTiles, pos, close);
}

std::shared_ptr<Manager::FarmTileData> Manager::GetWaterTile(LittleGuy& littleGuy) {
    return GetRandomUnwateredTile(true, WorkerPos(littleGuy));
}

std::shared_ptr<Manager::FarmTileData> Manager::GetMarkedObject(LittleGuy& littleGuy) {
    return ClaimTile(brain_MarkedTiles, WorkerPos(littleGuy), true);
}

std::shared_ptr<Manager::FarmTileData> Manager::GetSeedObject(LittleGuy& littleGuy) {
    const engine::Vec2 from = WorkerPos(littleGuy);
    bool anyNear = false;
    for (const std::shared_ptr<FarmTileData>& t : brain_PlantableTiles) {
        if (t && !t->currentlyTargeted && engine::Vec2::Distance(from, CellOf(*t)) < kNear) {
            anyNear = true;
            break;
        }
    }
    std::shared_ptr<FarmTileData> chosen = ClaimTile(brain_PlantableTiles, from, true);
    if (chosen && !anyNear) {
        const engine::SceneObject* seed = ObjectOf(chosen->objectRef);
        engine::Log::Info("Object ref = {0}__ Planted: {1}", seed ? seed->name() : std::string("null"), chosen->isPlanted);
    }
    return chosen;
}

std::shared_ptr<Manager::FarmTileData> Manager::GetHarvestObject(LittleGuy& littleGuy) {
    return ClaimTile(brain_HarvestableTiles, WorkerPos(littleGuy), true);
}

std::shared_ptr<Manager::FarmTileData> Manager::GetPluckObject(LittleGuy& littleGuy) {
    return ClaimTile(brain_PluckableTiles, WorkerPos(littleGuy), true);
}

std::shared_ptr<Manager::FarmTileData> Manager::GetWeedObject(LittleGuy& littleGuy) {
    return ClaimTile(brain_WeedableTiles, WorkerPos(littleGuy), true);
}

engine::SceneObject* Manager::GetInteractObject(LittleGuy& littleGuy) {
    HarvestableObject* chosen = ChooseTarget(
        brain_HarvestableObjects, WorkerPos(littleGuy), true,
        [](const HarvestableObject& e) { return e.availableForHarvest && !e.currentlyTargeted && e.objectRef; },
        [](const HarvestableObject& e) { return Flat(e.objectRef->transform().position()); });
    if (!chosen) return nullptr;
    chosen->currentlyTargeted = true;
    return chosen->objectRef.Get();
}

// ---------------------------------------------------------------- the tile actions

bool Manager::Water(LittleGuy& littleGuy, bool focused) {
    if (focused && (!littleGuy.focus_Water || rainy)) return false;
    return TileTask(littleGuy, GetWaterTile(littleGuy), TasksToAccomplish::Water, kStallWater);
}

bool Manager::HarvestMark(LittleGuy& littleGuy, bool /*focused*/) {
    return TileTask(littleGuy, GetMarkedObject(littleGuy), TasksToAccomplish::Harvest, kStallHarvest);
}

bool Manager::Plant(LittleGuy& littleGuy, bool focused) {
    if (focused && !littleGuy.focus_Plant) return false;
    return TileTask(littleGuy, GetSeedObject(littleGuy), TasksToAccomplish::Plant, kStallPlant, &Tile::objectRef);
}

bool Manager::Harvest(LittleGuy& littleGuy, bool focused) {
    if (focused && !littleGuy.focus_Harvest) return false;
    return TileTask(littleGuy, GetHarvestObject(littleGuy), TasksToAccomplish::Harvest, kStallHarvest);
}

bool Manager::Weed(LittleGuy& littleGuy, bool /*focused*/) {
    return TileTask(littleGuy, GetWeedObject(littleGuy), TasksToAccomplish::Weed, kStallWeed, &Tile::weedObjectRef);
}

bool Manager::Pluck(LittleGuy& littleGuy, bool focused) {
    if (focused && !littleGuy.focus_Harvest) return false;
    return TileTask(littleGuy, GetPluckObject(littleGuy), TasksToAccomplish::Harvest, kStallHarvest);
}

bool Manager::Interact(LittleGuy& littleGuy, bool /*focused*/) {
    engine::SceneObject* ob = GetInteractObject(littleGuy);
    if (!ob) return false;
    const engine::Vec3 p = ob->transform().position();
    littleGuy.SetTask(engine::Vec2(std::floor(p.x), std::floor(p.y)), TasksToAccomplish::Interact, kStallInteract, ob);
    return true;
}

// ---------------------------------------------------------------- markets

bool Manager::EnsureMarket() {
    if (!markets.empty() || !storage) return !markets.empty();
    for (BuildingRef* b : scene().FindAll<BuildingRef>(true)) {
        if (b->dataRef != storage) continue;
        b->object().SetActive(true);
        markets.emplace_back(b->object());
        break;
    }
    return !markets.empty();
}

BuildingRef* Manager::NearestMarket(engine::Vec3 from) const {
    BuildingRef* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<engine::SceneObject>& ref : markets) {
        engine::SceneObject* market = ref.Get();
        if (!market || market->IsPendingDestroy()) continue;
        BuildingRef* building = market->GetComponent<BuildingRef>();
        if (!building) continue;
        const float d = engine::Vec2::Distance(Flat(from), Flat(market->transform().position()));
        if (d < best) {
            best = d;
            nearest = building;
        }
    }
    return nearest;
}

// ---------------------------------------------------------------- carrying

bool Manager::Carry(LittleGuy& littleGuy, bool focused) {
    if (focused && !littleGuy.focus_Carry) return false;
    // Items whose objects have gone are nothing to carry.
    std::erase_if(itemsToCarry, [](const engine::Ref<engine::SceneObject>& item) { return !item; });
    if (itemsToCarry.empty()) return false;
    if (!EnsureMarket()) return false;
    const engine::Vec3 here = littleGuy.transform().position();
    BuildingRef* market = NearestMarket(here);
    if (!market) return false;

    // The anchor: the item nearest the worker (the first of equal ones).
    const engine::SceneObject* anchor = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<engine::SceneObject>& ref : itemsToCarry) {
        const float d = engine::Vec3::Distance(here, ref->transform().position());
        if (d < best) {
            best = d;
            anchor = ref.Get();
        }
    }
    const engine::Vec3 anchorPos = anchor->transform().position();

    // Every item within reach (no farther from the anchor than the anchor lies from the market),
    // in the order of itemsToCarry, with its distance from the anchor.
    const float reach = engine::Vec2::Distance(Flat(market->transform().position()), Flat(anchorPos));
    std::vector<ItemCarryDistHolder>& dists = brain_carryDists_;
    dists.clear();
    for (const engine::Ref<engine::SceneObject>& ref : itemsToCarry) {
        const float d = engine::Vec3::Distance(anchorPos, ref->transform().position());
        if (d <= reach) dists.push_back({d, ref});
    }
    const int capacity = littleGuy.EffectiveCarryCapacity();
    if (littleGuy.carryCapacity <= 0) littleGuy.carryCapacity = 1;

    // The trip: the nearest of them in the order a stable sort by distance gives (the anchor, at
    // distance 0, first), as many as the capacity, and always the anchor.
    std::vector<engine::Ref<engine::SceneObject>>& trip = brain_carryTrip_;
    trip.clear();
    const std::size_t room = static_cast<std::size_t>(std::max(capacity, 1));
    const std::size_t take = std::min(room, dists.size());
    constexpr float kTaken = std::numeric_limits<float>::infinity();
    while (trip.size() < take) {
        ItemCarryDistHolder* next = nullptr;
        for (ItemCarryDistHolder& h : dists)
            if (h.dist != kTaken && (!next || h.dist < next->dist)) next = &h;
        if (!next) break;
        trip.push_back(next->objRef);
        next->dist = kTaken;
    }

    littleGuy.SetTask(CellAt(*this, market->transform().position()), TasksToAccomplish::Carry, kStallCarry, nullptr,
                      market, nullptr, nullptr, trip);
    std::erase_if(itemsToCarry, [&](const engine::Ref<engine::SceneObject>& item) {
        return std::find(trip.begin(), trip.end(), item) != trip.end();
    });
    return true;
}

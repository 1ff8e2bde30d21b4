/*
 * Keeps water cells in side-connected ponds and dresses them with reeds and lily pads. A cell that
 * joins an existing pond is recorded at once, while its decoration goes through a queue that one
 * routine works off, a frame later at the earliest. Each placed object is listed twice, in its
 * cell's record, which saving reads, and in allSpawnedObjects, which the late frame goes through
 * for the bob, so both must change together. Removing a cell retires its objects and regroups what
 * is left. Loading rebuilds ponds and objects straight from the saved records, with no queue and
 * no random rolls.
 */
#include "game/world/PondDetailManager.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vec2.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"

engine::Ref<PondDetailManager> PondDetailManager::instance_;

PondDetailManager* PondDetailManager::Instance() {
    if (PondDetailManager* p = instance_.Get()) return p;
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return nullptr;
    PondDetailManager* p = w->scene().FindFirst<PondDetailManager>();
    instance_ = engine::Ref<PondDetailManager>(p);
    return p;
}

void PondDetailManager::OnCreated() { instance_ = engine::Ref<PondDetailManager>(this); }

void PondDetailManager::OnSceneStart() { CheckStartWaterTile(); }

void PondDetailManager::CheckStartWaterTile() {
    if (started) return;
    // The lookup keeps a start cell that already has a record, for instance from a load, from
    // getting a second one.
    if (!FindConnectedPondTile(startWaterCell)) CreateNewPond(startWaterCell);
    started = true;
}

std::shared_ptr<PondDetailManager::Pond> PondDetailManager::FindConnectedPondTile(engine::Vec3i cell) const {
    for (const auto& pond : allPonds)
        for (const InternalPondTile& t : pond->allTilesWithinPond)
            if (t.tilePos == cell) return pond;
    return nullptr;
}

void PondDetailManager::CreateNewPond(engine::Vec3i cell) {
    allPonds.push_back(std::make_shared<Pond>(Pond{{InternalPondTile{cell, {}}}}));
}

// The cell must not have a record yet, as only its sides are looked up. With pond A on the left
// and B on the right, A becomes primary, B's records are appended to it and B leaves allPonds,
// then the cell goes last into A.
void PondDetailManager::CheckPondTile(engine::Vec3i cell) {
    const engine::Vec3i sides[] = {{cell.x - 1, cell.y, cell.z},
                                   {cell.x + 1, cell.y, cell.z},
                                   {cell.x, cell.y + 1, cell.z},
                                   {cell.x, cell.y - 1, cell.z}};
    std::shared_ptr<Pond> primary;
    for (const engine::Vec3i side : sides) {
        std::shared_ptr<Pond> found = FindConnectedPondTile(side);
        // Two sides may lie in the same pond; without the second test it would be appended to
        // itself and then dropped from allPonds.
        if (!found || found == primary) continue;
        if (!primary) {
            primary = std::move(found);
            continue;
        }
        auto& into = primary->allTilesWithinPond;
        into.insert(into.end(), found->allTilesWithinPond.begin(), found->allTilesWithinPond.end());
        // Only the list entry goes: a queued step may still hold this pond, and its absence from
        // allPonds tells the step that it was merged.
        std::erase(allPonds, found);
    }
    if (!primary) {
        CreateNewPond(cell);  // a lone cell stays bare
        return;
    }
    primary->allTilesWithinPond.push_back(InternalPondTile{cell, {}});
    Enqueue([this, cell, primary] { return CheckPondPlants(cell, primary); });
}

void PondDetailManager::RemovePondTile(engine::Vec3i cell) {
    const std::shared_ptr<Pond> pond = FindConnectedPondTile(cell);
    if (!pond) {
        engine::Log::Warning("No pond found containing tile {0}, nothing to remove.", cell);
        return;
    }
    auto& records = pond->allTilesWithinPond;
    const auto record = std::find_if(records.begin(), records.end(), [&](const InternalPondTile& t) { return t.tilePos == cell; });
    for (const PondObject& o : record->allObjectsWithin)
        if (o.ob) Retire(o);
    records.erase(record);
    if (records.empty()) {
        std::erase(allPonds, pond);
        return;
    }
    // Taking out the middle of a row of three leaves two groups of one: the first stays in this
    // Pond object, the second gets a new one. The list isn't empty here, so a front group exists.
    auto groups = SplitIntoConnectedGroups(std::move(records));
    pond->allTilesWithinPond = std::move(groups.front());
    for (std::size_t g = 1; g < groups.size(); ++g) allPonds.push_back(std::make_shared<Pond>(Pond{std::move(groups[g])}));
}

std::vector<std::vector<PondDetailManager::InternalPondTile>> PondDetailManager::SplitIntoConnectedGroups(
    std::vector<InternalPondTile> records) {
    std::unordered_map<engine::Vec3i, std::size_t> at;  // a later record at a cell replaces an earlier one
    for (std::size_t i = 0; i < records.size(); ++i) at[records[i].tilePos] = i;
    std::unordered_set<engine::Vec3i> visited;
    std::vector<std::vector<InternalPondTile>> groups;
    std::deque<engine::Vec3i> queue;
    for (const InternalPondTile& start : records) {
        // A cell already reached belongs to an earlier group. With (0,0), (1,0) and (3,0) the
        // first start also collects (1,0), and (3,0) opens a second group.
        if (!visited.insert(start.tilePos).second) continue;
        std::vector<InternalPondTile>& group = groups.emplace_back();
        queue.push_back(start.tilePos);
        while (!queue.empty()) {
            const engine::Vec3i c = queue.front();
            queue.pop_front();
            group.push_back(records[at.at(c)]);
            const engine::Vec3i next[] = {{c.x + 1, c.y, c.z}, {c.x - 1, c.y, c.z}, {c.x, c.y + 1, c.z}, {c.x, c.y - 1, c.z}};
            // Cells are marked as visited when queued rather than when taken out, so one reachable
            // from two sides is queued once.
            for (const engine::Vec3i n : next)
                if (at.contains(n) && visited.insert(n).second) queue.push_back(n);
        }
    }
    return groups;
}

// The pointer goes into the pond's vector and holds only until cells are added or removed.
PondDetailManager::InternalPondTile* PondDetailManager::RecordAt(Pond& pond, engine::Vec3i cell) {
    for (InternalPondTile& t : pond.allTilesWithinPond)
        if (t.tilePos == cell) return &t;
    return nullptr;
}

// Deactivates the object and keeps a reference to it instead of destroying it. The reference in o
// must be set, and o must not be an element of allSpawnedObjects, because the erase would shift it
// while the comparison still reads it.
void PondDetailManager::Retire(const PondObject& o) {
    o.ob->SetActive(false);
    allNoLongerUsedObjects.push_back(o.ob);
    std::erase_if(allSpawnedObjects, [&](const PondObject& s) { return s.ob == o.ob; });
}

// ---- decoration ----

void PondDetailManager::Enqueue(std::function<engine::Routine()> routine) {
    // Queued before the runner starts, because a runner that finds the queue empty ends at once.
    coroutineQueue.push_back(std::move(routine));
    if (!isRunning) StartRoutine(RunQueue());
}

engine::Routine PondDetailManager::RunQueue() {
    isRunning = true;
    while (!coroutineQueue.empty()) {
        // Moved out before the wait, since Enqueue can add steps while this one runs; the local
        // keeps the callable alive until its routine is done.
        const std::function<engine::Routine()> next = std::move(coroutineQueue.front());
        coroutineQueue.pop_front();
        co_await StartRoutine(next());
    }
    isRunning = false;
}

// Takes its arguments by value because they are used after the wait, when the caller has returned.
// The shared pointer also keeps a merged pond alive for the check below.
engine::Routine PondDetailManager::CheckPondPlants(engine::Vec3i cell, std::shared_ptr<Pond> pond) {
    // The water tile picks its piece from the cells around; give it the frame.
    co_await engine::NextFrame();
    const engine::Tilemap* water = WaterTilemap();
    if (!water) co_return;
    // A pond merged away since hands the step to the pond that holds the cell now; with none
    // (the cell was removed) nothing is placed, or it would sit on a record no pond keeps.
    if (std::find(allPonds.begin(), allPonds.end(), pond) == allPonds.end()) pond = FindConnectedPondTile(cell);
    if (!pond) co_return;
    DecorateJoinedCell(*water, cell, *pond);
}

const engine::Tilemap* PondDetailManager::WaterTilemap() const {
    const Manager* m = Manager::Find();
    return m ? m->waterTilemap.Get() : nullptr;
}

void PondDetailManager::DecorateJoinedCell(const engine::Tilemap& water, engine::Vec3i cell, Pond& pond) {
    const engine::SpritePtr& full = fullWaterPondSpriteToLookFor;
    if (const engine::SpritePtr shown = water.GetSprite(cell)) {
        if (shown == full) {
            TryCreateLilyPad(pond, cell);
        } else {
            TryCreateReed(pond, cell);
        }
    }
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const engine::Vec3i n(cell.x + dx, cell.y + dy, 0);
            if (!full || water.GetSprite(n) != full) continue;
            if (InternalPondTile* record = RecordAt(pond, n)) {
                // Water all around: its reeds give way to lily pads.
                auto& objects = record->allObjectsWithin;
                const auto isReed = [](const PondObject& o) { return o.storedID.find("reed") != std::string::npos; };
                // Copied out first, since erasing from the record destroys the entries that Retire
                // still needs.
                std::vector<PondObject> reeds;
                std::copy_if(objects.begin(), objects.end(), std::back_inserter(reeds), isReed);
                std::erase_if(objects, isReed);
                for (const PondObject& o : reeds)
                    if (o.ob) Retire(o);
            }
            // A diagonal neighbour can belong to another pond; this pond then has no record of it
            // and TryCreateObject places nothing.
            TryCreateLilyPad(pond, n);
        }
    }
}

void PondDetailManager::TryCreateLilyPad(Pond& pond, engine::Vec3i cell) {
    if (engine::Random::value() <= 0.25f) TryCreateObject(pond, cell, engine::Random::Range(3, 6));
}

void PondDetailManager::TryCreateReed(Pond& pond, engine::Vec3i cell) {
    if (engine::Random::value() <= 0.4f) TryCreateObject(pond, cell, engine::Random::Range(0, 3));
}

void PondDetailManager::TryCreateObject(Pond& pond, engine::Vec3i cell, int templateIndex) {
    // The scene is checked for six templates; a shorter list still never reads past its end.
    if (templateIndex < 0 || static_cast<std::size_t>(templateIndex) >= allPrefabPondDetails.size()) return;
    const PondTemplate& prefab = allPrefabPondDetails[static_cast<std::size_t>(templateIndex)];
    if (!prefab.ob.IsValid()) return;
    InternalPondTile* record = RecordAt(pond, cell);
    if (!record) return;
    constexpr float kSpread = 0.4f, kSpacing = 0.3f;
    constexpr int kDraws = 10;
    // accepted has three slots, so this relies on Range leaving out its upper bound.
    const int count = engine::Random::Range(1, 4);
    std::array<engine::Vec2, 3> accepted{};
    for (int i = 0; i < count; ++i) {
        engine::Vec2 offset;
        for (int draw = 1; draw <= kDraws; ++draw) {
            offset.x = engine::Random::Range(-kSpread, kSpread);
            offset.y = engine::Random::Range(-kSpread, kSpread);
            bool apart = true;
            // Compares only with this call's earlier picks, not with objects already in the cell.
            // The first pick has none to compare with and keeps its first draw.
            for (int j = 0; j < i; ++j)
                if ((offset - accepted[static_cast<std::size_t>(j)]).magnitude() < kSpacing) apart = false;
            if (apart) break;  // the tenth draw is kept whatever it is
        }
        accepted[static_cast<std::size_t>(i)] = offset;
        // Offsets of at most 0.4 from the centre keep the object's origin inside the cell: cell
        // (4, -1) with offset (0.2, -0.3) gives (4.7, -0.8).
        const engine::Vec3 at(static_cast<float>(cell.x) + 0.5f + offset.x, static_cast<float>(cell.y) + 0.5f + offset.y,
                              static_cast<float>(cell.z));
        engine::SceneObject& ob = scene().Instantiate(prefab.ob, at, engine::Quaternion::identity());
        PondObject placed{prefab.type, prefab.storedID, engine::Ref<engine::SceneObject>(ob), at};
        record->allObjectsWithin.push_back(placed);
        allSpawnedObjects.push_back(std::move(placed));
    }
}

// ---- the lily pads' bob ----

// The default rounding mode, to nearest with halves to even.
float PondDetailManager::PixelStep(float v) { return std::nearbyint(v); }

// The serial shifts the phase so that pads don't all move in step. At t 0 and serial 100, k is 1:
// 2 sin 1 = 1.68 rounds to 2 and cos 1 = 0.54 rounds to 1, giving (0.0625, 0.125).
engine::Vec3 PondDetailManager::BobOffset(float t, std::int64_t serial) {
    const float k = 0.01f * static_cast<float>(serial);
    // Whole texture pixels only.
    const float dy = PixelStep(2.0f * std::sin(1.25f * t + k));
    const float dx = PixelStep(std::cos(0.7f * t + k));
    return engine::Vec3(dx / 16.0f, dy / 16.0f, 0.0f);
}

void PondDetailManager::OnLateFrame() {
    if (allSpawnedObjects.empty()) return;
    const Manager* m = Manager::Find();
    if (!m || !m->Started()) return;
    const float t = engine::Time::time();
    for (const PondObject& o : allSpawnedObjects) {
        if (o.type != PlantType::lily) continue;
        engine::SceneObject* ob = o.ob.Get();
        if (!ob) continue;
        // Set from startPos rather than added to the current position, so rounding can't build up,
        // and a save, which stores startPos, doesn't depend on the moment of the bob.
        ob->transform().SetPosition(o.startPos + BobOffset(t, ob->id()));
    }
}

// ---- saving and loading ----

std::vector<SaveRecords::SavePondObjects> PondDetailManager::SavePonds() const {
    std::vector<SaveRecords::SavePondObjects> out;
    for (const auto& pond : allPonds) {
        SaveRecords::SavePondObjects& saved = out.emplace_back();
        for (const InternalPondTile& record : pond->allTilesWithinPond) {
            // Bare cells too: a load would otherwise leave them in no pond.
            SaveRecords::InternalPondObject cell{record.tilePos, std::vector<SaveRecords::PondObDetails>{}};
            for (const PondObject& o : record.allObjectsWithin) cell.obDetails->push_back({o.storedID, o.startPos});
            saved.pondObjects->push_back(std::move(cell));
        }
    }
    return out;
}

void PondDetailManager::LoadPondData(const std::vector<SaveRecords::SavePondObjects>* savedPonds) {
    // Cleared ahead of the null check, so a throw leaves no ponds behind.
    allPonds.clear();
    allSpawnedObjects.clear();
    allNoLongerUsedObjects.clear();
    if (!savedPonds) throw std::invalid_argument("the save holds no pond list");
    for (const SaveRecords::SavePondObjects& saved : *savedPonds) {
        auto pond = std::make_shared<Pond>();
        // An absent list counts as empty. The grouping is taken from the save as it stands,
        // without checking that the cells touch.
        for (const SaveRecords::InternalPondObject& cell : saved.pondObjects.value_or(std::vector<SaveRecords::InternalPondObject>{})) {
            InternalPondTile record{cell.tilePos, {}};
            for (const SaveRecords::PondObDetails& detail : cell.obDetails.value_or(std::vector<SaveRecords::PondObDetails>{})) {
                const std::string id = detail.obID.value_or(std::string{});
                const auto prefab = std::find_if(allPrefabPondDetails.begin(), allPrefabPondDetails.end(),
                                                 [&](const PondTemplate& t) { return t.storedID == id; });
                if (prefab == allPrefabPondDetails.end() || !prefab->ob.IsValid()) {
                    engine::Log::Warning("Prefab with ID '{0}' not found.", id);
                    // Drops only this object; its cell still joins the pond. The next save then no
                    // longer holds the object.
                    continue;
                }
                engine::SceneObject& ob = scene().Instantiate(prefab->ob, detail.obPlacement, engine::Quaternion::identity());
                PondObject placed{prefab->type, id, engine::Ref<engine::SceneObject>(ob), detail.obPlacement};
                record.allObjectsWithin.push_back(placed);
                allSpawnedObjects.push_back(std::move(placed));
            }
            pond->allTilesWithinPond.push_back(std::move(record));
        }
        allPonds.push_back(std::move(pond));
    }
}

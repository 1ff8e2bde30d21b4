// Manager: harvesting: choosing between produce, harvest and clearing, recharging, regrowing or
// removing the crop, the fall of a felled tree and its drops, pulling weeds, shaking plants and
// the sickle tool.
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/farm/PlantLists.h"
#include "game/interface/Journal.h"
#include "game/production/TreeTapController.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/world/CreatureSearchManager.h"

using engine::Ref;

namespace {

// Particle count handed to EmitParticles for the dust puff. Crops and weeds share it, so changing
// it alters both.
constexpr int kHarvestDust = 9;
// DropHeight rolls between these two bounds anew for each item, so several items dropped at one
// point do not all get the same height.
constexpr float kDropHeightMin = 0.15f;
constexpr float kDropHeightMax = 0.25f;
// Drops fall above the cell's centre.
constexpr float kDropOffsetX = 0.5f;
constexpr float kDropOffsetY = 0.7f;
constexpr float kOrganicsDivisorMin = 90.0f;
constexpr float kOrganicsDivisorMax = 120.0f;
constexpr int kMaxOrganics = 3;
// The felling routine.
constexpr float kFellStep = 0.02f;
// Alpha lost per second of falling. One step takes 0.6 x 0.02 = 0.012, so a fully opaque shadow
// would need 84 steps to vanish. The fall may end sooner, and then the shadow is destroyed while
// still partly visible.
constexpr float kShadowFadePerSecond = 0.6f;
constexpr float kFallenBelowDegrees = 0.1f;
constexpr float kFallenDegrees = 90.0f;
constexpr float kLengthPerHeight = 0.75f;
constexpr float kCreatureChance = 0.01f;

// The object behind a handle is there and not about to be destroyed.
template <class T>
bool Present(const Ref<T>& ref) {
    // Get() yields null once there is no object behind the handle. The second test matters because
    // an object already queued for destruction can still be reached for a while, and must not
    // count as a standing trunk or shadow.
    const T* p = ref.Get();
    return p && !p->object().IsPendingDestroy();
}

engine::Vec3 DropPoint(const Manager::FarmTileData& tile) {
    return engine::Vec3(static_cast<float>(tile.tilePos.x) + kDropOffsetX,
                        static_cast<float>(tile.tilePos.y) + kDropOffsetY, 0.0f);
}

// Half a cell in from tilePos on both axes, used for dust, creatures and tree tap items. DropPoint
// sits 0.2 higher. For tilePos (3, 5) this gives (3.5, 5.5) and DropPoint gives (3.5, 5.7).
engine::Vec3 CellCentre(const Manager::FarmTileData& tile) {
    return engine::Vec3(static_cast<float>(tile.tilePos.x) + 0.5f, static_cast<float>(tile.tilePos.y) + 0.5f,
                        0.0f);
}

float DropHeight() { return engine::Random::Range(kDropHeightMin, kDropHeightMax); }

// A count from min to max, both included.
int YieldCount(int min, int max) { return engine::Random::Range(min, max + 1); }

// How many items a felled tree drops along: floor(height x 0.75), at least 1.
int FallLength(const engine::SpriteRenderer* render) {
    // With no sprite to measure, the tree still counts as one step long, so its items are not
    // lost. A height of 5 gives floor(3.75) = 3, and a height of 1 gives floor(0.75) = 0, which is
    // raised to 1.
    if (!render) return 1;
    const float length = std::floor(render->bounds().size().y * kLengthPerHeight);
    return length >= 1.0f ? static_cast<int>(length) : 1;
}

// A tree has fallen-ready parts: its trunk and its shadow objects.
bool HasBothParts(const Manager::FarmTileData& tile) {
    // Judged by the objects themselves and not by the hasTreeTrunk and hasTreeShadow flags.
    // Harvest and HarvestPlant both ask this question, and their answers must agree, or a tree
    // would drop its items twice or not at all.
    return Present(tile.treeTrunk) && Present(tile.treeShadow);
}

void DestroyObjectOf(engine::Component* c) {
    if (c) engine::Destroy(c->object());
}

engine::Vec2 CellPos(const Manager::FarmTileData& tile) {
    return engine::Vec2(static_cast<float>(tile.tilePos.x), static_cast<float>(tile.tilePos.y));
}

// The organics template's object, or none when the scene set no template (nothing drops then).
const engine::SceneObject* OrganicsDrop(const Manager& m) {
    return m.organicsItem.IsValid() ? &m.organicsItem.prototype() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- harvesting

bool Manager::HarvestPlant(engine::Vec2i tilePos, LittleGuy* guy, std::shared_ptr<FarmTileData> tile,
                           bool wasPurchasedTile) {
    // The work runs inside a lambda, where a return leaves only the lambda. The answer therefore
    // travels through this variable, which becomes true only once the crop has been recharged,
    // regrown or removed. A missing cell, a cell without a crop and an unripe crop all leave it
    // false.
    bool result = false;
    engine::GuardSrc("HarvestPlant() : Error({0}), {1}", [&] {
        // 1.
        if (!tile) tile = GetFarmTileAt(tilePos.x, tilePos.y);
        if (!tile || !tile->cropData) return;
        FarmTileData& cell = *tile;
        // Taken once up front, because the final harvest sets cell.cropData to null while the
        // crop's data is still needed for the felling routine and the drops.
        const PlantData& crop = *cell.cropData;
        const bool producer = crop.producer;

        // 2. The action.
        bool harvested = false;
        const auto produceOrHarvest = [&] {
            // With produceAmount 2, the first two visits call Produce and bring producedXTimes to
            // 1 and 2. The third finds 2 < 2 false, raises it to 3 and calls Harvest. A crop with
            // infiniteRegrow never gets past Produce here.
            if (cell.producedXTimes < crop.produceAmount || crop.infiniteRegrow) {
                Produce(cell);
                cell.producedXTimes += 1;
            } else {
                // Counted before Harvest runs, because Harvest asks IsNotFinalHarvest, which reads
                // producedXTimes. Step 5 asks again with the same count, so both reach the same
                // answer.
                cell.producedXTimes += 1;
                Harvest(tile, guy, wasPurchasedTile);
                harvested = true;
            }
        };
        if (cell.isMarkedForHarvest) {
            const bool ripe = producer ? cell.isProducable : cell.isHarvestable;
            // A standing shadow counts like ripeness: such a tree is felled by Harvest even when
            // unripe. The mark makes IsNotFinalHarvest false, so a marked crop never regrows.
            if (ripe || Present(cell.treeShadow)) {
                Harvest(tile, guy, wasPurchasedTile);
                harvested = true;
            } else {
                // The unripe crop is cleared for organics.
                RemoveTreeTapFromTree(cell);
                // The random divisor blurs the result a little. A growthAmount of 200 gives
                // between 200 / 120 = 1.67 and 200 / 90 = 2.22, which both round to 2, so 3 items
                // drop. A growthAmount of 0 still gives 1, and larger values stop at kMaxOrganics.
                const float r = engine::Random::Range(kOrganicsDivisorMin, kOrganicsDivisorMax);
                const int k = static_cast<int>(std::nearbyint(cell.growthAmount / r));
                const int organics = std::min(k + 1, kMaxOrganics);
                const engine::Vec3 at = DropPoint(cell);
                for (int i = 0; i < organics; ++i)
                    SpawnItemWithBounce(0.0f, at, DropHeight(), OrganicsDrop(*this), nullptr);
                if (const Item* secondary = crop.output_Secondary.get()) {
                    const int n = YieldCount(crop.yield_Secondary_Min, crop.yield_Secondary_Max);
                    for (int i = 0; i < n; ++i)
                        SpawnItemWithBounce(0.0f, at, DropHeight(), nullptr, secondary);
                }
            }
        } else if (cell.purchasable) {
            // Bought land is cleared whatever the crop's growth.
            if (producer) {
                // On bought land a producer that has not used up its produceAmount gives a produce
                // here instead of its harvest. harvested then stays false, which tells step 6 that
                // a tree still has to fall or drop its items.
                produceOrHarvest();
            } else {
                Harvest(tile, guy, wasPurchasedTile);
                harvested = true;
            }
        } else {
            const bool ripe = producer ? cell.isProducable : cell.isHarvestable;
            if (!ripe) {
                // A refused harvest must release the cell too, or it would stay marked as
                // targeted. Nothing else changes: no dust, no loss of water.
                cell.currentlyTargeted = false;
                return;
            }
            if (producer) {
                produceOrHarvest();
            } else {
                Harvest(tile, guy, wasPurchasedTile);
                harvested = true;
            }
        }

        // 3.
        EmitParticles(particle_HarvestDust.Get(), kHarvestDust, CellCentre(cell), std::nullopt, std::nullopt);
        // Done before the three outcomes part ways, so a recharged, a regrown and a cleared cell
        // all end up dry and no longer targeted.
        cell.waterAmount = 0;
        ResetTileWater(cell);
        cell.currentlyTargeted = false;

        // 4-5. A purchase always clears the cell, so a bought tree never stays standing.
        if (!wasPurchasedTile) {
            // producedXTimes has already been raised for this visit, hence the + 1. With
            // produceAmount 2, counts 1 and 2 are below 3 and recharge the plant, while count 3
            // goes on to the regrowth test. growthAmount is kept, so the plant only waits for its
            // next produce.
            if (producer && !cell.isMarkedForHarvest &&
                (cell.producedXTimes < crop.produceAmount + 1 || crop.infiniteRegrow)) {
                cell.isProducable = false;
                cell.produceTime = 0.0f;
                bool different = false;
                engine::SpritePtr sprite = SetGrowthSprite(cell, false, true, different);
                if (engine::SpriteRenderer* r = cell.objectRef.Get()) r->SetSprite(std::move(sprite));
                result = true;
                return;
            }
            // Must be asked before producedXTimes and regrowthsLeft change below, since it reads
            // both, and Harvest has already decided on the same values whether to fell a tree.
            if (IsNotFinalHarvest(cell)) {
                cell.isProducable = false;
                cell.isHarvestable = false;
                cell.growthAmount = 0.0f;
                cell.produceTime = 0.0f;
                cell.producedXTimes = 0;
                // Drops below zero for a crop with infiniteRegrow, which regrows regardless of the
                // count. Tests on this field should therefore use <= 0, as Harvest and
                // IsNotFinalHarvest do.
                cell.regrowthsLeft -= 1;
                bool different = false;
                engine::SpritePtr sprite = SetGrowthSprite(cell, false, producer, different);
                if (engine::SpriteRenderer* r = cell.objectRef.Get()) r->SetSprite(std::move(sprite));
                result = true;
                return;
            }
        }

        // 6. The final harvest. isProducable keeps its value; a new crop clears it.
        engine::SpriteRenderer* render = cell.objectRef.Get();
        // Decides who removes the tree's objects: with both parts present the felling routine
        // destroys them when the tree is down, otherwise they are destroyed below.
        const bool bothParts = HasBothParts(cell);
        cell.isPlanted = false;
        cell.isHarvestable = false;
        // The mark is cleared only here, after Harvest, the recharge test and the regrowth test
        // have all read it. Clearing it earlier could let a marked crop regrow.
        cell.isMarkedForHarvest = false;
        cell.hasTreeTrunk = false;
        cell.hasTreeShadow = false;
        cell.growthAmount = 0.0f;
        cell.producedXTimes = 0;
        if (render) {
            // The holder sits on the plant's object, so the lists have to be updated before that
            // object is destroyed. Locked cells keep their plants in the forest lists, the others
            // in the farm lists.
            if (const PlantDataHolder* holder = render->object().GetComponent<PlantDataHolder>()) {
                if (cell.locked) {
                    RemoveFromPlantLists(holder, plantsInForest, tran_plantsInForest, pos_plantsInForest, "HarvestPlant",
                                         "forest");
                } else {
                    RemoveFromPlantLists(holder, allPlants, tran_allPlants, pos_allPlants, "HarvestPlant", "farm");
                }
            }
        }
        if (!crop.IsTree()) {
            DestroyObjectOf(render);
        } else if (bothParts) {
            // Harvest started the fall; a produced tree on bought land falls now.
            if (!harvested && render) {
                StartRoutine(HarvestTree(tile, CellPos(cell), Ref<engine::Transform>(render->transform()),
                                         &crop, Ref<LittleGuy>(guy), Ref<engine::SpriteRenderer>(render)));
            }
        } else {
            // Harvest dropped a small tree's items already; a produced one on bought land drops them here.
            if (wasPurchasedTile && !harvested && render) {
                // Push direction 0 means no fall, so all the items land at one spot. The yield is
                // still rolled once per step of FallLength, as for a felled tree.
                const engine::Vec3 p = render->transform().position();
                TreeHarvestItemSpawnInternals(crop, engine::Vec2(p.x, p.y), 0, FallLength(render), false);
            }
            DestroyObjectOf(render);
            DestroyObjectOf(cell.treeTrunk.Get());
            DestroyObjectOf(cell.treeShadow.Get());
        }
        // The cell lets go of its plant at once, even while the tree is still falling. The routine
        // works on its own handles and crop pointer, so it does not need these two fields.
        cell.objectRef = nullptr;
        cell.cropData = nullptr;
        result = true;
    });
    return result;
}

void Manager::Harvest(const std::shared_ptr<FarmTileData>& tile, LittleGuy* guy, bool forceFinal) {
    engine::Guard("Error in Harvest: ", [&] {
        FarmTileData& cell = engine::Deref(tile.get(), "the cell record");
        const PlantData& crop = engine::Deref(cell.cropData, "the cell's crop");
        // 1.
        if (cell.isFertilized) AddAndCheckFertilizedCount(cell);

        // 2. A tree's final harvest fells it. One without its trunk and shadow cannot fall, so
        // its items drop where it stands.
        if ((forceFinal || !IsNotFinalHarvest(cell)) && crop.IsTree()) {
            engine::SpriteRenderer* render = cell.objectRef.Get();
            // Tells the drop code to add one produce for a tree felled while ripe. HarvestTree
            // works out the same value for itself, so this one serves only the tree that cannot
            // fall.
            const bool harvestableAtStart = crop.producer && cell.isProducable;
            if (HasBothParts(cell)) {
                engine::Transform* trans = render ? &render->transform() : cell.objectTrans.Get();
                StartRoutine(HarvestTree(tile, CellPos(cell), Ref<engine::Transform>(trans), &crop,
                                         Ref<LittleGuy>(guy), Ref<engine::SpriteRenderer>(render)));
            } else {
                const engine::Vec3 p = render ? render->transform().position() : CellCentre(cell);
                TreeHarvestItemSpawnInternals(crop, engine::Vec2(p.x, p.y), 0, FallLength(render),
                                              harvestableAtStart);
            }
            // Leaving here keeps the tree from also giving the ordinary drops below, on top of
            // those it gives along its length.
            return;
        }

        // 3-4.
        const engine::Vec3 at = DropPoint(cell);
        if (const Item* main = crop.output_Main.get()) {
            const int n = YieldCount(crop.yield_Main_Min, crop.yield_Main_Max);
            for (int i = 0; i < n; ++i) SpawnItemWithBounce(0.0f, at, DropHeight(), nullptr, main);
        }
        // The secondary output comes only with the last harvest. With regrowthsLeft 1, this
        // harvest gives the main item alone and HarvestPlant then lowers the count to 0, so the
        // next one gives both.
        if (cell.regrowthsLeft <= 0) {
            if (const Item* secondary = crop.output_Secondary.get()) {
                const int n = YieldCount(crop.yield_Secondary_Min, crop.yield_Secondary_Max);
                for (int i = 0; i < n; ++i) SpawnItemWithBounce(0.0f, at, DropHeight(), nullptr, secondary);
            }
        }

        // 5.
        Journal::UpAchievementStat(AchievementStat::totalHarvests, 1, false);
    });
}

void Manager::Produce(FarmTileData& data) {
    engine::Guard("Error in Produce: ", [&] {
        const PlantData& crop = engine::Deref(data.cropData, "the cell's crop");
        // Exactly one item drops. The crop's produce is preferred, then its main output, and the
        // organics template is used only when the crop has neither.
        const Item* item = crop.output_Produce.get();
        if (!item) item = crop.output_Main.get();
        const engine::SceneObject* from = item ? nullptr : OrganicsDrop(*this);
        SpawnItemWithBounce(0.0f, DropPoint(data), DropHeight(), from, item);
        if (data.isFertilized) AddAndCheckFertilizedCount(data);
        Journal::UpAchievementStat(AchievementStat::totalHarvests, 1, false);
    });
}

bool Manager::IsNotFinalHarvest(const FarmTileData& tile) {
    // The order matters: a mark overrides everything, even infiniteRegrow. Without a crop the
    // answer is false, which callers read as final.
    if (tile.isMarkedForHarvest) return false;
    const PlantData* crop = tile.cropData;
    if (!crop) return false;
    if (tile.regrowthsLeft <= 0 && !crop->infiniteRegrow) return false;
    // A producer regrows only once it has given more than two produces.
    return !crop->producer || tile.producedXTimes > 2;
}

void Manager::RemoveTreeTapFromTree(FarmTileData& tile) {
    const BuildingRefInTile* layer = tile.buildingData.get();
    const BuildingData* tap = layer ? layer->data : nullptr;
    // Doing nothing for a cell without a tap lets callers use this on any crop, tree or not.
    if (!tap || tap->specialBuildingType != SpecialBuildingType::TreeTap) return;
    if (const Item* linked = tap->linkedItem.get())
        SpawnItemWithBounce(0.0f, CellCentre(tile), DropHeight(), nullptr, linked);
    // The controller is reached through the building's object, so HarvestTap has to run before
    // RemoveBuildingObj takes the building away.
    if (engine::Transform* building = tile.buildRef.Get()) {
        if (auto* controller = building->object().GetComponent<TreeTapController>()) controller->HarvestTap();
    }
    RemoveBuildingObj(tile, tap, nullptr, true);
}

// ---------------------------------------------------------------- felling

engine::Routine Manager::HarvestTree(std::shared_ptr<FarmTileData> tile, engine::Vec2 pos,
                                     Ref<engine::Transform> obj, const PlantData* data, Ref<LittleGuy> guy,
                                     Ref<engine::SpriteRenderer> render) {
    // 1. It falls away from the worker, else either way.
    int push = engine::Random::Range(0, 2) == 0 ? -1 : 1;
    // A worker at or to the right of the cell's x gives push 1, which turns the tree to +90
    // degrees and lays its drops towards lower x. A worker to the left gives -1 and the mirror
    // image.
    if (const LittleGuy* worker = guy.Get()) push = worker->transform().position().x >= pos.x ? 1 : -1;
    const int length = FallLength(render.Get());
    // The parts this tree had when it began to fall: a new crop on the cell keeps its own.
    const Ref<engine::SpriteRenderer> trunk = tile->treeTrunk;
    const Ref<engine::SpriteRenderer> shadow = tile->treeShadow;
    // Read before the first wait, because a new crop may take over the cell and change
    // isProducable during the fall. The same holds for the length and the part handles above.
    const bool harvestableAtStart = data && data->producer && tile->isProducable;
    RemoveTreeTapFromTree(*tile);
    float speed = 0.0f;
    float multiplier = 1.0f;
    float add = 0.0f;
    int counter = 0;

    for (;;) {
        co_await engine::Wait(kFellStep);
        // 2.
        engine::Transform* t = obj.Get();
        // The tree can disappear during a wait, so its handle is looked up again in each step. In
        // that case the routine stops without dropping anything.
        if (!t || t->object().IsPendingDestroy() || !data) {
            engine::Log::Error("Tree Object is Null");
            co_return;
        }
        // speed is in degrees per second and grows ever faster. The first four steps bring it to
        // 0.02, 0.06, 0.12 and 0.20, because multiplier runs 1, 2, 3, 4 and then gains 2 a step
        // once add has become 1.
        speed += kFellStep * multiplier;
        multiplier = multiplier + add + 1.0f;
        counter += 1;
        if (counter > 2) {
            add += 1.0f;
            counter = 0;
        }
        if (engine::SpriteRenderer* fade = shadow.Get()) {
            engine::Color c = fade->color();
            if (c.a > 0.0f) {
                c.a = std::max(0.0f, c.a - kShadowFadePerSecond * kFellStep);
                fade->SetColor(c);
            }
        }
        const engine::Quaternion now = t->rotation();
        const engine::Vec3 euler = now.eulerAngles();
        // Rebuilt from the current x and y angles, so only the z angle is driven towards the
        // ground.
        const engine::Quaternion target =
            engine::Quaternion::Euler(euler.x, euler.y, static_cast<float>(push) * kFallenDegrees);
        const float angle = engine::Quaternion::Angle(now, target);
        // Guards the division by angle below. The fraction speed x 0.02 / angle turns the tree by
        // speed x 0.02 degrees, and the cap at 1 stops the unclamped slerp from swinging past the
        // target.
        if (angle == 0.0f) {
            t->SetRotation(target);
        } else {
            t->SetRotation(
                engine::Quaternion::SlerpUnclamped(now, target, std::min(1.0f, speed * kFellStep / angle)));
        }

        // 3. Down.
        if (engine::Quaternion::Angle(t->rotation(), target) < kFallenBelowDegrees) {
            TreeHarvestItemSpawnInternals(*data, pos, push, length, harvestableAtStart);
            engine::Destroy(t->object());
            DestroyObjectOf(trunk.Get());
            DestroyObjectOf(shadow.Get());
            // The flags are cleared only if the cell still refers to this tree's parts. A tree
            // planted there during the fall has its own, and its flags must survive.
            if (tile->treeTrunk == trunk.Get() && tile->treeShadow == shadow.Get()) {
                tile->hasTreeTrunk = false;
                tile->hasTreeShadow = false;
            }
            co_return;
        }
    }
}

void Manager::TreeHarvestItemSpawnInternals(const PlantData& data, engine::Vec2 pos, int pushDir, int length,
                                            bool wasHarvestableAtStart) {
    const float y = pos.y + kDropOffsetY;
    const Item* main = data.output_Main.get();
    const Item* secondary = data.output_Secondary.get();
    for (int i = 0; i < length; ++i) {
        // The drops follow the trunk away from the stump, one unit per step and opposite in sign
        // to pushDir. Both yields are rolled anew at each step, so a length of 3 with a yield of 1
        // to 2 gives 3 to 6 items.
        const engine::Vec3 at(pos.x - 0.5f - static_cast<float>(pushDir * i), y, 0.0f);
        if (main) {
            const int n = YieldCount(data.yield_Main_Min, data.yield_Main_Max);
            for (int k = 0; k < n; ++k) SpawnItemWithBounce(0.0f, at, DropHeight(), nullptr, main);
        }
        if (secondary) {
            const int n = YieldCount(data.yield_Secondary_Min, data.yield_Secondary_Max);
            for (int k = 0; k < n; ++k) SpawnItemWithBounce(0.0f, at, DropHeight(), nullptr, secondary);
        }
    }
    if (wasHarvestableAtStart) {
        if (const Item* produce = data.output_Produce.get())
            SpawnItemWithBounce(0.0f, engine::Vec3(pos.x + 0.5f, y, 0.0f), DropHeight(), nullptr, produce);
    }
}

// ---------------------------------------------------------------- weeds

bool Manager::HarvestWeed(engine::Vec2i tilePos) {
    const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(tilePos.x, tilePos.y);
    if (!tile || !tile->weedData) return false;
    FarmTileData& cell = *tile;
    // Held as a reference because weedData is set to null below. The weed has its own fields in
    // the cell, so pulling it leaves a crop on the same cell untouched.
    const PlantData& weed = *cell.weedData;
    if (const Item* main = weed.output_Main.get()) {
        const int n = YieldCount(weed.yield_Main_Min, weed.yield_Main_Max);
        for (int i = 0; i < n; ++i) SpawnItemWithBounce(0.0f, DropPoint(cell), DropHeight(), nullptr, main);
    }
    EmitParticles(particle_HarvestDust.Get(), kHarvestDust, CellCentre(cell), std::nullopt, std::nullopt);
    cell.weedGrowth = 0.0f;
    cell.weedData = nullptr;
    cell.isWeed = false;
    cell.currentlyTargeted = false;
    engine::SpriteRenderer* render = cell.weedObjectRef.Get();
    // The list entry is found through the holder on the weed's object, so this comes before
    // DestroyObjectOf. A weed whose object is already gone is still pulled and counted.
    if (render) {
        if (const PlantDataHolder* holder = render->object().GetComponent<PlantDataHolder>())
            RemoveFromPlantLists(holder, allPlants, tran_allPlants, pos_allPlants, "HarvestPlant", "farm");
    }
    Journal::UpAchievementStat(AchievementStat::weedsPulled, 1, false);
    DestroyObjectOf(render);
    cell.weedObjectRef = nullptr;
    return true;
}

// ---------------------------------------------------------------- sickle and shaking

bool Manager::SickleHarvestable(const FarmTileData* tile) {
    if (!tile || !tile->cropData) return false;
    // The same ripeness test HarvestPlant uses: producers go by isProducable, other crops by
    // isHarvestable. Marks and purchasable land are not considered.
    return tile->cropData->producer ? tile->isProducable : tile->isHarvestable;
}

void Manager::HitPlant(engine::Transform* plantToShake, const engine::Transform* objColliding,
                       bool particlesEnabled, bool quickShake, bool forceShakeByHand) {
    if (!plantToShake) return;
    PlantDataHolder* holder = plantToShake->object().GetComponent<PlantDataHolder>();
    // A plant that is already shaking ignores further hits, so two shake routines never run on it
    // together. Such a hit also skips the achievement and the creature roll.
    if (!holder || holder->shaking) return;
    int direction = 0;
    if (!objColliding) {
        direction = engine::Random::Range(0, 2) == 0 ? -1 : 1;
    } else {
        // The sign tells which side the hit came from: -1 for a collider to the left, 1 for one to
        // the right or level with the plant. Without a collider it is picked at random.
        direction = objColliding->position().x < plantToShake->position().x ? -1 : 1;
    }
    // Listed and marked before the routine runs: one that ends at once leaves neither behind.
    holder->shaking = true;
    cooroutines.emplace_back(*plantToShake);
    StartRoutine(ShakePlant(Ref<engine::Transform>(*plantToShake), direction, particlesEnabled, quickShake));

    if (!forceShakeByHand) return;
    Journal::UpAchievementStat(AchievementStat::shakePlantByHand, 1, false);
    // Lets about one hand shake in a hundred through to the creature spawn. Shakes by collision
    // have already returned above.
    if (engine::Random::value() > kCreatureChance) return;
    const FarmTileData* cell = holder->dataRef.get();
    if (!cell) return;
    engine::Log::Info("Trying To Spawn A creature on plant at {0}", engine::ToText(cell->tilePos));
    if (!cell->cropData) return;
    CreatureSearchManager* creatures = CreatureSearchManager::instance.Get();
    if (!creatures) creatures = scene().FindFirst<CreatureSearchManager>(true);
    if (creatures) creatures->SpawnFindableCreature(cell->cropData, CellCentre(*cell));
}

void Manager::Enable_SickleTool() {
    // The axe goes off whether the sickle is being switched on or off, so the two tools are never
    // active together after this call.
    axeTool = false;
    sickleTool = !sickleTool;
    if (buildMode || destructionMode) DisableBuildingMoveOrDestruct();
    if (sickleTool && !tutorial_sickleHarvestDone) Enable_Tutorial_SickleHarvest(true);
}

// Manager: the growth tick of the farm and of the main-menu forest, the growth-picture choice,
// watering and drying, the boosts, and the wear of fertiliser.
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Box3i.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/CellSpan.h"
#include "game/farm/Manager.h"
#include "game/production/TreeTapController.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"

namespace {

// One row of the fertiliser table. The values are the game's single-precision constants.
struct FertilizerFactors {
    // Multiplier on how fast the water timer runs down. At 0.5 a cell with 140 seconds of water
    // stays wet for 280.
    float drying;
    float growth;
    // Chance per roll, not per second; a cell rolls about once every kWeedCheckSeconds.
    float weedChance;
    // Number of counted uses after which AddAndCheckFertilizedCount removes the fertiliser.
    int uses;
};
// Neutral row for bare cells and the menu forest: both multipliers are 1, and weedChance is the
// base chance.
constexpr FertilizerFactors kNoFertilizer{1.0f, 1.0f, 0.00075f, 1};
// Low quality speeds growth but also raises the weed chance, to 1.33 times the base; high quality
// lowers it to 0.6 times.
constexpr FertilizerFactors kLowQuality{0.9f, 1.16f, 0.0009975f, 10};
constexpr FertilizerFactors kMediumQuality{0.75f, 1.5f, 0.00075f, 20};
constexpr FertilizerFactors kHighQuality{0.5f, 2.0f, 0.00045f, 30};

constexpr float kWeedGrowthFactor = 0.5f;
constexpr float kWeedCheckSeconds = 2.0f;
constexpr float kEvaporationMin = 130.0f;
constexpr float kEvaporationMax = 150.0f;
constexpr float kPollinateBoost = 3.5f;
constexpr float kPlantBoost = 0.25f;
constexpr int kBoostParticlesMin = 5;
constexpr int kBoostParticlesMaxExclusive = 9;
constexpr const char* kGroundLayer = "Ground";

FertilizerFactors FactorsOfQuality(FertilizerType quality) {
    switch (quality) {
        case FertilizerType::lowQuality: return kLowQuality;
        case FertilizerType::mediumQuality: return kMediumQuality;
        case FertilizerType::highQuality: return kHighQuality;
        default: return kNoFertilizer;
    }
}

// The fertiliser of a fertilised cell; its quality comes from the item its building stands for.
FertilizerFactors FertilizerOf(const Manager::FarmTileData& tile) {
    if (!tile.isFertilized) return kNoFertilizer;
    const Manager::BuildingRefInTile* layer = tile.fertilizerData.get();
    const BuildingData* data = layer ? layer->data : nullptr;
    const Item* item = data ? data->linkedItem.get() : nullptr;
    // Thrown inside a growth tick, this is caught by GuardedCell, so the cell is logged and does
    // not grow in that tick.
    if (!item) throw std::runtime_error("the fertiliser of the cell has no linked item");
    return FactorsOfQuality(item->fertilizerType);
}

bool IsTreeTapCell(const Manager::FarmTileData& tile) {
    const Manager::BuildingRefInTile* layer = tile.buildingData.get();
    return layer && layer->data && layer->data->specialBuildingType == SpecialBuildingType::TreeTap;
}

// truncate(v), raised to lo and then lowered to hi; NaN reads as lo.
int TruncatedIndex(float v, int lo, int hi) {
    // The limits are applied while the value is still a float, since casting a float outside the
    // int range is undefined. As the upper limit comes last, it wins when lo exceeds hi: lo 6 and
    // hi 4 give 4.
    float d = std::trunc(v);
    // Written as a negated test because every comparison with NaN is false; a plain d < lo would
    // let NaN through.
    if (!(d >= static_cast<float>(lo))) d = static_cast<float>(lo);
    if (d > static_cast<float>(hi)) d = static_cast<float>(hi);
    return static_cast<int>(d);
}

std::string CellText(const Manager::FarmTileData& tile) {
    return "(" + std::to_string(tile.tilePos.x) + ", " + std::to_string(tile.tilePos.y) + ")";
}

}  // namespace

// ---------------------------------------------------------------- the tick

namespace {

// One cell of a tick. menu: the main-menu forest (no fertiliser, no tree taps).
struct GrowthStep {
    Manager& m;
    float delta;
    bool menu;

    // Picks the crop's picture and shows it when it changed.
    void ShowCropPicture(Manager::FarmTileData& tile, bool producer) const {
        // Call this even when no new picture is expected: SetGrowthSprite also dries the soil,
        // builds the tree parts and notes full growth.
        bool different = false;
        engine::SpritePtr sprite = m.SetGrowthSprite(tile, false, producer, different);
        if (different) tile.objectRef->SetSprite(std::move(sprite));
    }

    // Advances one cell by delta. The numbered steps depend on their order, as the early returns
    // keep later steps from cells that must not reach them. An exception drops the remaining steps
    // of this cell for this tick.
    void Run(const std::shared_ptr<Manager::FarmTileData>& ref) const {
        Manager::FarmTileData& tile = *ref;
        // 1. Nothing grows, dries or sprouts weeds on a cell without a crop.
        if (!tile.cropData) return;
        // Tested before any growth is added, because the picture code below uses objectRef without
        // a further test.
        if (tile.objectRef == nullptr) throw std::runtime_error("cell " + CellText(tile) + ": the crop object is gone");
        const PlantData& crop = *tile.cropData;

        // 2. A forest tree grows without water.
        if (tile.locked) {
            // Plain seconds count here, without fertiliser or weed factor, and the return below
            // also keeps weeds off forest trees.
            tile.growthAmount += delta;
            ShowCropPicture(tile, false);
            return;
        }
        // 3. Only farm soil; an occupied cell only under a tree tap.
        if (!tile.isDirt) return;
        // In the menu forest a tree tap makes no exception, so any occupied cell stops here.
        if (tile.isOccupied && (menu || !IsTreeTapCell(tile))) return;

        // 4. Fertiliser.
        const FertilizerFactors f = menu ? kNoFertilizer : FertilizerOf(tile);

        // 5. A planted crop on wet soil grows.
        if (tile.isPlanted && tile.isWatered) {
            const float total = crop.growthTimeInSeconds;
            // With delta 0.02, medium fertiliser and a weed, the step is 1.5 * 0.5 * 0.02 = 0.015
            // seconds of growth.
            const float step = f.growth * (tile.isWeed ? kWeedGrowthFactor : 1.0f) * delta;
            if (crop.producer) {
                if (tile.growthAmount >= total) {
                    // Must be set before the picture is chosen below: SetGrowthSprite follows
                    // produceTime only for a harvestable producer.
                    tile.isHarvestable = true;
                    if (!tile.isProducable) {
                        // The time is tested before it is added to, so the produce becomes ready
                        // on the tick after produceTime reaches the limit. Fertiliser and weeds do
                        // not change this wait.
                        if (tile.produceTime >= crop.produceTimeInSeconds) {
                            tile.isProducable = true;
                            if (!menu) tile.wasFullGrown = true;
                        } else {
                            tile.produceTime += delta;
                            ShowCropPicture(tile, true);
                        }
                    }
                } else {
                    // The last step may carry growthAmount past total, so later tests use >= and
                    // never equality.
                    tile.growthAmount += step;
                    ShowCropPicture(tile, true);
                    // The first produce is ready at full growth.
                    if (tile.growthAmount >= total) tile.isProducable = true;
                }
            } else if (tile.growthAmount < total) {
                tile.growthAmount += step;
                ShowCropPicture(tile, false);
            } else if (!tile.isHarvestable) {
                // Reached on the first watered tick after full growth, so such a crop becomes
                // harvestable one tick after its last growth step. The flag then keeps this branch
                // from running again.
                ShowCropPicture(tile, false);
                tile.isHarvestable = true;
            }
        } else if (tile.isWatered && !tile.isPlanted && !m.rainy) {
            // 6. A placed seed waiting for a worker: its soil dries on a timer.
            tile.waterEvaporationTime -= f.drying * delta;
            // Only cells that are not yet planted dry by this timer. A planted crop that is no
            // producer dries by growth thresholds in SetGrowthSprite, and rain stops the timer.
            if (tile.waterEvaporationTime <= 0.0f) m.ResetTileWater(tile);
        }

        // 7. The weed grows without water; a cell without one rolls for one now and then.
        if (tile.isWeed) {
            // Weed growth takes plain delta and ignores fertiliser and water.
            tile.weedGrowth += delta;
            bool different = false;
            engine::SpritePtr sprite = m.SetGrowthSprite(tile, true, false, different);
            if (different) {
                if (tile.weedObjectRef == nullptr)
                    throw std::runtime_error("cell " + CellText(tile) + ": the weed object is gone");
                tile.weedObjectRef->SetSprite(std::move(sprite));
            }
        } else if (tile.timeSinceWeedCheck > 0.0f) {
            // Despite its name this field counts down; a roll is due once it is zero or less.
            tile.timeSinceWeedCheck -= delta;
        } else {
            const float roll = engine::Random::value();
            // With no weed kinds in the scene no weed can appear.
            if (roll < f.weedChance && !m.allPossibleWeeds.empty()) {
                const PlantData* weed = engine::Random::RandomElement(m.allPossibleWeeds);
                tile.isWeed = true;
                // The half offset gives the middle of the cell: tile (3, -2) becomes (3.5, -1.5).
                const engine::Vec3 centre(static_cast<float>(tile.tilePos.x) + 0.5f,
                                          static_cast<float>(tile.tilePos.y) + 0.5f, 0.0f);
                m.CreateSeedObject(ref, weed, centre, false, delta, false, nullptr);
            } else {
                // A failed roll starts the wait again, otherwise the cell would roll on every
                // tick.
                tile.timeSinceWeedCheck = kWeedCheckSeconds;
            }
        }
    }
};

// Runs one cell in its own guard: a broken cell is logged and the tick goes on.
void GuardedCell(const GrowthStep& step, const std::shared_ptr<Manager::FarmTileData>& tile, const char* logText) {
    // Changes made before the exception stay in the record. Anything not derived from
    // std::exception still leaves the tick.
    try {
        step.Run(tile);
    } catch (const std::exception& e) {
        engine::Log::Error("{0}{1}", logText, e.what());
    }
}

}  // namespace

void Manager::Update_PlantGrowthHandler(float delta) {
    // With no grid there is nothing to grow, and farmTilemap is not touched.
    if (tileData.empty()) return;
    const GrowthStep step{*this, delta, false};
    ForEachCell(farmTilemap->cellBounds(), [&](int x, int y) {
        // This refers to a slot of tileData, so nothing called from the step may rebuild the grid.
        const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(x, y);
        if (tile) GuardedCell(step, tile, "Update_PlantGrowthHandler() : Error, ");
    });
}

void Manager::Update_MenuGrowthHandler(float delta) {
    const GrowthStep step{*this, delta, true};
    // The count when the tick starts: trees made meanwhile wait for the next tick.
    const std::size_t count = menuTreeData.size();
    // The second test covers a list that becomes shorter while a step runs.
    for (std::size_t i = 0; i < count && i < menuTreeData.size(); ++i) {
        // A copy rather than a reference, because a tree added during the step can move the list's
        // storage.
        const std::shared_ptr<FarmTileData> tile = menuTreeData[i];
        if (tile) GuardedCell(step, tile, "Update_MenuGrowthHandler() : Error, ");
    }
}

// ---------------------------------------------------------------- the growth picture

engine::SpritePtr Manager::SetGrowthSprite(FarmTileData& tile, bool weed, bool producer, bool& differentSprite) {
    // Chooses the picture for the crop or the weed and tells the caller through this flag whether
    // to show it. It also changes the cell: soil may dry, tree parts appear and wasFullGrown is
    // updated. Clearing the flag first leaves it false if a test below throws.
    differentSprite = false;
    const PlantData* plant = weed ? tile.weedData : tile.cropData;
    if (!plant) throw std::runtime_error(std::string("cell ") + CellText(tile) + (weed ? " has no weed" : " has no crop"));
    const int n = static_cast<int>(plant->growthSprites.size());
    // An empty list would make n - 1 negative and the final lookup invalid.
    if (n == 0) throw std::runtime_error("plant " + plant->name + " has no growth pictures");
    // Refuses zero, negative and NaN times before anything is divided by them.
    if (!(plant->growthTimeInSeconds > 0.0f))
        throw std::runtime_error("plant " + plant->name + " has a growth time of 0");
    const float nf = static_cast<float>(n);
    const float grown = weed ? tile.weedGrowth : tile.growthAmount;

    // 2. The picture index.
    int i = 0;
    // A grown producer waiting for its next produce follows produceTime instead of growth. With 5
    // pictures and a hop-back index of 2, half the produce time gives 1.5, raised to 2, and the
    // full time gives 4.
    if (!tile.isProducable && tile.isHarvestable && producer) {
        const PlantData& crop = engine::Deref(tile.cropData, "the cell's crop record");
        if (!(crop.produceTimeInSeconds > 0.0f))
            throw std::runtime_error("plant " + crop.name + " has a produce time of 0");
        // A hop-back below 0 would read before the first picture.
        i = TruncatedIndex(tile.produceTime / crop.produceTimeInSeconds * nf - 1.0f,
                           std::max(0, crop.growthIndexToHopBackToOnProduce), n - 1);
    } else {
        // With 5 pictures and a growth time of 100, growth 50 gives 0.5 * 5 - 1 = 1.5, so index 1,
        // and growth 100 gives 4. The last picture therefore waits for full growth, and early
        // growth stays on the first.
        i = TruncatedIndex(grown / plant->growthTimeInSeconds * nf - 1.0f, 0, n - 1);
    }

    // 3. A growing crop dries each time its growth passes the next watering threshold.
    if (!tile.locked && !weed && !producer) {
        // The + 1 avoids a division by zero for a plant that needs no watering. A 120 second crop
        // with waterAmount 3 has steps of 30 seconds, so a cell count of 1 puts the threshold at
        // 30 and a count of 2 at 60.
        const float threshold = plant->growthTimeInSeconds / static_cast<float>(plant->waterAmount + 1) *
                                static_cast<float>(tile.waterAmount);
        if (tile.growthAmount > threshold) {
            // The count also rises in rain, when ResetTileWater leaves the soil wet, so the crop
            // moves on to its next threshold.
            tile.waterAmount += 1;
            ResetTileWater(tile);
        }
    }

    // 4. A tree gets its trunk and shadow from the hop-back picture on.
    if (!weed && i >= plant->growthIndexToHopBackToOnProduce && (plant->treeTrunkSprite || plant->treeShadowSprite)) {
        engine::Transform& cropTrans = *tile.objectTrans;
        if (tile.hasTreeTrunk && tile.hasTreeShadow) {
            // The parts are not children of the crop, so its scale has to be copied to them on
            // each pass. A part that no longer exists is skipped.
            if (engine::Transform* t = tile.trunkTrans.Get()) t->SetLocalScale(cropTrans.localScale());
            if (engine::Transform* t = tile.shadowTrans.Get()) t->SetLocalScale(cropTrans.localScale());
        } else {
            engine::Transform* parent = cropTrans.parent();
            const bool flip = tile.objectRef->flipX();
            const auto makePart = [&](const char* suffix, const engine::SpritePtr& sprite) -> engine::SpriteRenderer& {
                // Made beside the crop under the same parent. Position and flip are copied only
                // now; later passes update the scale alone.
                engine::SceneObject& ob = scene().CreateObject(plant->name + suffix, parent ? &parent->object() : nullptr);
                ob.transform().SetPosition(cropTrans.position());
                ob.transform().SetLocalScale(cropTrans.localScale());
                auto& renderer = ob.AddComponent<engine::SpriteRenderer>();
                renderer.SetSprite(sprite);
                if (litSprite) renderer.SetSharedMaterial(litSprite);
                renderer.SetFlipX(flip);
                return renderer;
            };
            // Each part has its own flag, so a tree with one part gains only the other. A plant
            // with just one of the two pictures still gets both objects, which sets both flags and
            // ends the building.
            if (!tile.hasTreeTrunk) {
                engine::SpriteRenderer& trunk = makePart("_Trunk", plant->treeTrunkSprite);
                tile.treeTrunk = engine::Ref<engine::SpriteRenderer>(trunk);
                tile.trunkTrans = engine::Ref<engine::Transform>(trunk.transform());
                tile.hasTreeTrunk = true;
            }
            if (!tile.hasTreeShadow) {
                engine::SpriteRenderer& shadow = makePart("_Shadow", plant->treeShadowSprite);
                shadow.SetSortingLayerName(kGroundLayer);
                shadow.SetSortingOrder(1);
                tile.treeShadow = engine::Ref<engine::SpriteRenderer>(shadow);
                tile.shadowTrans = engine::Ref<engine::Transform>(shadow.transform());
                tile.hasTreeShadow = true;
            }
        }
    }

    // 5. Sway data, and full growth.
    const float fraction = grown / plant->growthTimeInSeconds;
    if (fraction < 1.0f) {
        SetTileShake(tile, tile.cropData, tile.weedData, weed, fraction);
        // Cleared while the plant is below full growth, so one that is set back and grows again
        // passes through the full-growth step once more.
        if (!weed) tile.wasFullGrown = false;
    } else if (!weed && !tile.wasFullGrown) {
        // The flag lets the tree tap notice and the final sway update happen once per full growth,
        // not on each call.
        tile.wasFullGrown = true;
        if (IsTreeTapCell(tile)) {
            if (engine::Transform* building = tile.buildRef.Get()) {
                if (auto* tap = building->object().GetComponent<TreeTapController>()) tap->SetWaitingForTree(false, false);
            }
        }
        SetTileShake(tile, tile.cropData, tile.weedData, false, fraction);
    }

    // 6. The mark-for-harvest hint for a grown crop that regrows for ever.
    if (started && !saveRightClickTut && !tutorial_markForHarvestDone && !weed && i == n - 1 && plant->infiniteRegrow)
        Enable_Tutorial_MarkForHarvest(true);

    // 7. Each plant of the cell compares with its own last picture.
    std::int32_t& last = weed ? tile.lastWeedSpriteIndex : tile.lastCropSpriteIndex;
    differentSprite = i != last;
    // Stored whether or not the caller shows the picture, so a caller that ignores differentSprite
    // loses that change.
    last = i;
    return plant->growthSprites[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------- water

void Manager::ResetTileWater(FarmTileData& tile) {
    // Locked cells and rainy weather keep their water. Otherwise the record and the painted tile
    // change together, so they stay in step.
    if (tile.locked || rainy) return;
    tile.isWatered = false;
    tile.waterEvaporationTime = 0.0f;
    farmTilemap->SetTile(engine::Vec3i(tile.tilePos.x, tile.tilePos.y, 0), farm_Unwatered);
}

bool Manager::WaterTile(engine::Vec2i tilePos) {
    const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(tilePos.x, tilePos.y);
    // The only test made: a cell with a record is watered even if it is not dirt, so callers must
    // choose the cell. False means there was no record.
    if (!tile) return false;
    tile->isWatered = true;
    tile->waterEvaporationTime = engine::Random::Range(kEvaporationMin, kEvaporationMax);
    tile->currentlyTargeted = false;
    // Each watering moves the drying threshold of SetGrowthSprite one step on, for example from 30
    // to 60 seconds of growth.
    tile->waterAmount += 1;
    farmTilemap->SetTile(engine::Vec3i(tilePos.x, tilePos.y, 0), farm_Watered);
    return true;
}

std::shared_ptr<Manager::FarmTileData> Manager::GetAnyUnwateredTile() {
    if (tileData.empty()) return nullptr;
    // Holds pointers to the grid's slots to avoid copying shared pointers. They stay valid because
    // the grid is not rebuilt within this function.
    std::vector<const std::shared_ptr<FarmTileData>*> found;
    ForEachCell(farmTilemap->cellBounds(), [&](int x, int y) {
        const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(x, y);
        if (tile && !tile->locked && tile->isDirt && !tile->isWatered) found.push_back(&tile);
    });
    // Leaves before the random pick, which needs at least one candidate.
    if (found.empty()) return nullptr;
    const std::shared_ptr<FarmTileData>& chosen = *engine::Random::RandomElement(found);
    // Marks the cell as taken for the caller; WaterTile clears the mark.
    chosen->currentlyTargeted = true;
    return chosen;
}

// ---------------------------------------------------------------- boosts

namespace {

// Adds flat seconds without fertiliser or weed factor. The caller must have made sure that
// cropData is set.
void Boost(Manager& m, Manager::FarmTileData& tile, float seconds) {
    const PlantData& crop = *tile.cropData;
    // A harvestable producer has finished growing, so the seconds shorten its wait for produce
    // instead.
    if (crop.producer && tile.isHarvestable) {
        tile.produceTime += seconds;
    } else {
        tile.growthAmount += seconds;
    }
    const engine::Vec3 centre(static_cast<float>(tile.tilePos.x) + 0.5f, static_cast<float>(tile.tilePos.y) + 0.5f, 0.0f);
    m.EmitParticles(m.particle_PlantBoost.Get(), engine::Random::Range(kBoostParticlesMin, kBoostParticlesMaxExclusive),
                    centre, std::nullopt, std::nullopt);
    bool different = false;
    // The same pass as in the tick, so a boost can also dry the soil, build the tree parts or
    // complete the growth.
    engine::SpritePtr sprite = m.SetGrowthSprite(tile, false, crop.producer, different);
    if (different) {
        // Unlike the tick, a boost passes silently over a crop object that is gone.
        if (engine::SpriteRenderer* r = tile.objectRef.Get()) r->SetSprite(std::move(sprite));
    }
}

}  // namespace

Manager::PollenType Manager::PollinatePlant(engine::Vec2i tilePos) {
    const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(tilePos.x, tilePos.y);
    if (!tile) return PollenType::Null;
    if (!tile->cropData) return PollenType::Base;
    if (tile->isPlanted && tile->isWatered) Boost(*this, *tile, kPollinateBoost);
    // The pollen type is returned even when the plant was dry or unplanted and got no boost.
    return tile->cropData->pollenType;
}

// Same boost as pollination but with fewer seconds; a cell that is missing, dry, unplanted or
// without a crop is left alone.
void Manager::BoostPlant(engine::Vec2i tilePos) {
    const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(tilePos.x, tilePos.y);
    if (!tile || !tile->isPlanted || !tile->isWatered || !tile->cropData) return;
    Boost(*this, *tile, kPlantBoost);
}

// ---------------------------------------------------------------- fertiliser

void Manager::AddAndCheckFertilizedCount(FarmTileData& tile) {
    tile.fertilizerUseCount += 1;
    // A fertiliser whose quality cannot be read wears out at once rather than lying there for ever.
    const Manager::BuildingRefInTile* layer = tile.fertilizerData.get();
    const BuildingData* data = layer ? layer->data : nullptr;
    const Item* item = data ? data->linkedItem.get() : nullptr;
    const int uses = item ? FactorsOfQuality(item->fertilizerType).uses : kNoFertilizer.uses;
    // Low quality has 10 uses: counts 1 to 9 return here, and the tenth goes on to remove the
    // fertiliser.
    if (tile.fertilizerUseCount < uses) return;
    tile.isFertilized = false;
    tile.fertilizerData.reset();
    // Starts the next fertiliser on this cell from zero, so it gets its full number of uses.
    tile.fertilizerUseCount = 0;
    fertilizerTilemap->SetTile(engine::Vec3i(tile.tilePos.x, tile.tilePos.y, 0), nullptr);
}

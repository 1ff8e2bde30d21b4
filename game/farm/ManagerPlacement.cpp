// Manager: building placement: the placement rules, placing the chosen building or the held seed
// on the hovered cell, paying for it, making object buildings and painting tile buildings, and
// the tile hop.
#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Tilemap.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/BuildingSupport.h"
#include "game/farm/Manager.h"
#include "game/interface/Journal.h"
#include "game/production/Beehive.h"
#include "game/production/TreeTapController.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/world/DayNightHandler.h"
#include "game/world/PondDetailManager.h"

using buildings::CellCentre;
using buildings::CellOf;
using engine::Vec3;
using engine::Vec3i;

namespace {

// Passed to EmitParticles for a newly placed object and for a painted tile alike, so one value
// sets the size of both dust puffs.
constexpr int kDustParticles = 9;
// The tile hop: its step, its rise per step and its height.
constexpr float kHopWait = 0.02f;
// Comes to 0.225, so ScaleTileRoutine needs five steps to pass 1: 0.225, 0.45, 0.675, 0.9, 1.125.
// A larger factor makes the hop shorter in time, not higher by design.
constexpr float kHopStep = 0.02f * 11.25f;
// Multiplies the running value and is not a ceiling: the peak value of 1.125 lifts the tile by
// 1.125 * 0.3 = 0.3375.
constexpr float kHopHeight = 0.3f;
// A tree tap sorts in front of its trunk.
constexpr float kTapBelowTree = 0.01f;

// One layer is chosen per record, and both CanPlaceBuilding and PlaceBuilding switch on it, so the
// rule that is checked and the map that is painted belong together. A new layer needs a case in
// both.
enum class TileLayer { None, Ground, Flooring, Building, Fertilizer, Overhead };

// The first set flag, in the order ground, flooring, building, fertiliser, overhead.
TileLayer LayerOf(const BuildingData& b) {
    // The order decides for a record with several flags: with tile_Ground and tile_Building both
    // set it counts as ground, and the building rules and map are not used for it.
    if (b.tile_Ground) return TileLayer::Ground;
    if (b.tile_Flooring) return TileLayer::Flooring;
    if (b.tile_Building) return TileLayer::Building;
    if (b.tile_Fertilizer) return TileLayer::Fertilizer;
    if (b.tile_OverheadBuilding) return TileLayer::Overhead;
    return TileLayer::None;
}

// A null crop gives false, so callers can pass a cell's cropData without testing it first.
bool IsTree(const PlantData* crop) { return crop && crop->pollenType == PollenType::Tree; }

// Paints the tile with its flags cleared, so its colour and transform can change later.
void Paint(engine::Tilemap& map, Vec3i cell, const std::shared_ptr<engine::TileBase>& tile) {
    map.SetTile(cell, tile);
    map.SetTileFlags(cell, engine::TileFlags::None);
}

// Matches by the address of the building record, not by name. Empty stack pointers and items with
// no building link are passed over, and the amount in the stack plays no part in the match.
bool Holds(const std::shared_ptr<Manager::InventoryItem>& stack, const BuildingData* building) {
    const Item* item = stack ? stack->itemRef : nullptr;
    return item && item->forBuilding && item->linkedBuilding == building;
}

}  // namespace

// Null data still yields an entry, with a null data pointer and empty keys. Code that asks whether
// a layer is filled therefore has to test both the entry and its data, as the fertiliser rule in
// CanPlaceBuilding does.
std::shared_ptr<Manager::BuildingRefInTile> Manager::MakeBuildingRefInTile(const BuildingData* data) {
    auto layer = std::make_shared<BuildingRefInTile>();
    layer->data = data;
    if (!data) return layer;
    // Both text keys grow from this one stem: a stem of "fence" would give "fence.title", and the
    // destruction key is derived from the same stem, so the two stay in step.
    const std::string first = BuildingNameToTranslatorString(data->buildingName);
    layer->titleKey = first + ".title";
    layer->destructionKey = BuildingDescriptionKeyFromFirstKey(data, first);
    return layer;
}

// Compares tile assets by address, so two building records sharing one asset count as the same. A
// missing map or asset gives false, which means this test alone does not refuse a record without a
// tile.
bool Manager::isSameBuilding(const FarmTileData& data, const engine::Tilemap* map, const engine::TileBase* tile) {
    return map && tile && map->GetTile(CellOf(data)) == tile;
}

// ---------------------------------------------------------------- the rules

bool Manager::CanPlaceBuilding(const FarmTileData* tile, const BuildingData* building) {
    // Locked cells are refused before any building rule is looked at, so the cases below need not
    // repeat the test.
    if (!tile || tile->locked || !building) return false;
    const FarmTileData& t = *tile;
    // Objects are settled entirely in this block. The tile flags of an object record are not read,
    // because each case returns.
    if (building->isObject) {
        switch (building->specialBuildingType) {
            case SpecialBuildingType::FishTrap: return !t.isOccupied && (t.isWaterTile || t.riverTile);
            // A tap is the case that needs a crop. isPlanted must be set as well, which PlantSeed
            // does, so a tree seed that has been placed but not yet planted is refused.
            // CreateBuilding then marks the cell occupied, which rules out a second tap.
            case SpecialBuildingType::TreeTap: return !t.isOccupied && t.isPlanted && IsTree(t.cropData);
            // cropData is tested beside isPlanted because CreateSeedObject fills cropData first
            // and isPlanted follows in PlantSeed. Without it an object could be put on top of a
            // waiting seed.
            default: return !t.isOccupied && !t.isPlanted && !t.cropData;
        }
    }
    const engine::TileBase* tileAsset = building->buildingTile.get();
    switch (LayerOf(*building)) {
        case TileLayer::Ground: {
            // Water is recognised by its record, and it is the one ground that may replace tilled
            // soil; other ground tiles are refused on dirt.
            const bool water = building == watertileRef;
            if (t.isDirt && !water) return false;
            // Water never goes under a crop, a plant object or a building.
            if (water && (t.cropData || t.objectRef || t.isOccupied)) return false;
            // Refusing the tile that is already there keeps a drag across painted cells from
            // painting and charging for them again.
            return !isSameBuilding(t, farmTilemap.Get(), tileAsset);
        }
        case TileLayer::Flooring:
            // isOccupied is left out on purpose of this rule's result: flooring may go under an
            // object building. A floored cell has isDetailed set, so it takes no second flooring,
            // not even a different one.
            return !t.isDetailed && !t.isPlanted && !t.cropData && !isSameBuilding(t, flooringTilemap.Get(), tileAsset);
        case TileLayer::Building:
            // Stricter than flooring: an occupied cell is refused too, and isDetailed also keeps a
            // tile building off existing flooring.
            return !t.isOccupied && !t.isDetailed && !t.isPlanted && !t.cropData &&
                   !isSameBuilding(t, buildingTilemap.Get(), tileAsset);
        // Needs tilled soil with no fertiliser yet. A planted cell passes, so a growing crop can
        // still be fertilised.
        case TileLayer::Fertilizer: return t.isDirt && (!t.fertilizerData || !t.fertilizerData->data);
        // Just the tree is ruled out here. A cell that already carries the same pergola passes
        // this rule and is turned away in PlaceBuilding.
        case TileLayer::Overhead: return !IsTree(t.cropData);
        case TileLayer::None: return false;
    }
    return false;
}

// ---------------------------------------------------------------- the player's placing

void Manager::PlacePlantOrBuilding(Vec3i cellPos, Vec3 target, bool mouseDown, bool mouseHeld, float delta) {
    // 1.
    if (sideBarOpen && mouseDown && !sb_locked) {
        // There is no return in this block, so the press that closes the menus goes on to place as
        // well.
        engine::Log::Warning("PlacePlantOrBuilding() : close menus ");
        CloseOtherMenus("");
        CheckMenu();
    }
    // 2. The empty hand follows seeds only: a chosen building is placed all the same.
    if (cs_Empty && !buildingToPlace) return;

    const bool pressed = mouseDown || mouseHeld;
    // A chosen building takes precedence over a held seed: with both set, the seed branch is not
    // reached while the button is pressed.
    if (buildingToPlace && pressed) {
        // 3.
        if (cellPos == lastCheckedPos) return;
        // Remembered before the attempt, whether or not it succeeds, so holding the button over
        // one cell acts once instead of once per call. GrabPlant resets it to a position outside
        // the map so a new seed can be tried on the same cell.
        lastCheckedPos = cellPos;
        if (hoveredData) {
            const BuildingData& b = *buildingToPlace;
            if (!b.notPurchasable && b.specialBuildingType != SpecialBuildingType::TreeTap && hoveredData->objectRef) {
                plantNullChecked = false;
                return;
            }
            // FullBuildingPlacement subtracts the cost without comparing it, so the test has to
            // come first. With 40 gold and a cost of 50 nothing is placed; with exactly 50 the
            // placement goes ahead and leaves 0.
            if (GoldCurrency() < b.cost) {
                CurrencyLow("PlacePlantOrBuilding");
            } else {
                FullBuildingPlacement(hoveredData, buildingToPlace, placable, mouseDown, mouseHeld, false);
                CheckTile();
            }
        }
    } else if (!areaPlant && plantToPlant && pressed) {
        // 4.
        if (cellPos == lastCheckedPos) return;
        lastCheckedPos = cellPos;
        // A second owner of the stack, so the payment below goes to the stack that was held at the
        // start even if a call in between changes plantToPlant.
        const std::shared_ptr<InventoryItem> stack = plantToPlant;
        const Item& seed = engine::Deref(stack->itemRef, "the held seed's item");
        // Settled once, before planting, and used again for the payment. A stack of 3 drops to 2
        // and costs no gold; a stack of 0 with a seed cost of 5 needs at least 5 gold.
        const bool fromStack = stack->amountInStack >= 1;
        const bool canPay = fromStack || GoldCurrency() >= seed.cost;
        if (canPay && IsPlantable(hoveredData.get())) {
            if (mouseDown) holdingDownSeedPlace = true;
            // A seed can list several plants and one is drawn at random. pick is used directly as
            // an index, so the upper bound has to be exclusive: three plants give 0, 1 or 2.
            const int pick = engine::Random::Range(0, static_cast<int>(seed.linkedPlant.size()));
            CreateSeedObject(hoveredData, seed.linkedPlant[static_cast<std::size_t>(pick)].get(), target, true, delta,
                             false, nullptr);
            // Payment follows CreateSeedObject, which throws for a plant without growth pictures;
            // in that case neither the stack nor the gold has been touched.
            if (fromStack) {
                stack->amountInStack -= 1;
            } else {
                SetGoldCurrency(GoldCurrency() - seed.cost);
            }
            UpdateItemDisplayInInventory(stack);
        } else if (canPay) {
            // A seed without a linked plant is no tree.
            if (IsTree(seed.FirstLinkedPlant())) {
                Popup_CantPlaceTree();
                return;
            }
            Popup_CantPlaceSeed();
        } else {
            Popup_NotEnoughMoney();
            engine::Log::Warning("PlacePlantOrBuilding() : plantToPlant.amountInStack Too Low");
        }
    }
    // 5.
    plantNullChecked = false;
}

// Object buildings go through CreateBuilding and need a fresh press; tile buildings go through
// PlaceBuilding and need the held button, so they can be painted by dragging. fromSave stands in
// for the button in both paths and skips payment and the achievement count.
void Manager::FullBuildingPlacement(const std::shared_ptr<FarmTileData>& tile, const BuildingData* buildToPlace,
                                    bool placeable, bool mouseDown, bool mouseHeld, bool fromSave) {
    FarmTileData& cell = engine::Deref(tile.get(), "the cell record");
    const BuildingData& b = engine::Deref(buildToPlace, "the building record");
    // The rescans and the dust go round the placed cell (the pointer is on it when the player places).
    const Vec3 centre = CellCentre(cell);
    if (b.isObject) {
        // Tests the press and not the hold, so dragging across cells does not leave a row of
        // objects behind.
        if (!mouseDown && !fromSave) return;
        CreateBuilding(tile, buildToPlace);
        if (!fromSave) {
            SetGoldCurrency(GoldCurrency() - b.cost);
            Journal::UpAchievementStat(AchievementStat::decorationsPlaced, 1, false);
        }
        // Rescans wait until started is set, the same condition PlaceBuilding uses for tile
        // buildings and fertiliser.
        if (started) ReScan(centre);
        EmitParticles(particle_HarvestDust.Get(), kDustParticles, centre, std::nullopt, std::nullopt);
        buildings::PlayFrom(&AudioManager::buildingPlace, AudioManager::kBuildingPlace);
        DayNightHandler* dayNight = DayNightHandler::instance.Get();
        // By day, or with no handler present, nothing is called; at night the lights are checked
        // at once so the new object is taken into account.
        if (dayNight && dayNight->nightTime) dayNight->CheckLights();
        return;
    }
    if (!mouseHeld && !fromSave) return;
    // A refusal leaves before payment, for example when the same pergola already stands there. A
    // restored tile leaves here too, after being painted. Sound and dust for tiles come from
    // PlaceBuilding, so they are not repeated here.
    if (!PlaceBuilding(cell, buildToPlace, placeable, fromSave) || fromSave) return;
    // Decides what pays: a record that cannot be bought, or one of a special type, uses up an item
    // from the inventory, and an ordinary tile costs gold.
    if (b.notPurchasable || b.specialBuildingType != SpecialBuildingType::None) {
        // Paid with one unit of the building's item.
        const auto it = std::find_if(inventory.begin(), inventory.end(),
                                     [buildToPlace](const auto& stack) { return Holds(stack, buildToPlace); });
        if (it != inventory.end()) {
            // The item is passed on and the iterator is not used afterwards, since removing from
            // the inventory may invalidate it. A false result clears the chosen building, which
            // ends the placing on the next call.
            if (!RemoveItemFromInventory((*it)->itemRef, 1, true)) buildingToPlace = nullptr;
        } else {
            engine::Log::Error("Failed To Find Inventory Item that belongs to this Building.");
            // Without a stack, a building that cannot be bought is dropped from the hand; a
            // special one that can be bought stays chosen.
            if (b.notPurchasable) buildingToPlace = nullptr;
        }
    } else {
        SetGoldCurrency(GoldCurrency() - b.cost);
    }
    Journal::UpAchievementStat(AchievementStat::decorationsPlaced, 1, false);
}

// Builds the object and records it on the cell without checking the placement rules or taking
// payment, which are left to the callers. Null is returned only for a record without a template;
// otherwise the result points to the new object.
engine::SceneObject* Manager::CreateBuilding(const std::shared_ptr<FarmTileData>& tile, const BuildingData* buildingData) {
    FarmTileData& cell = engine::Deref(tile.get(), "the cell record");
    const BuildingData& b = engine::Deref(buildingData, "the building record");
    // Tested before anything is changed, so on this exit the cell is not marked occupied and no
    // list has grown.
    if (!b.templateBuildingObject.IsValid()) {
        engine::Log::Error("CreateBuilding() : {0} has no template", b.name);
        return nullptr;
    }
    // 1.
    const bool tap = b.specialBuildingType == SpecialBuildingType::TreeTap;
    // Stays null for other buildings, and for a tap on a cell whose plant object is gone; the
    // object then stands at the cell centre.
    engine::Transform* tree = tap ? cell.objectTrans.Get() : nullptr;
    Vec3 at = CellCentre(cell);
    // The tree's own position is used because CreateSeedObject shifts plants by a small random
    // offset, so the cell centre would miss the trunk. A tree at y 4.0 puts the tap at 3.99.
    if (tree) at = tree->position() - Vec3(0.0f, kTapBelowTree, 0.0f);
    engine::SceneObject& ob = scene().Instantiate(b.templateBuildingObject, at, engine::Quaternion::identity());
    BuildingRef* ref = ob.GetComponent<BuildingRef>();
    if (ref) ref->dataRef = buildingData;
    // 2.
    TreeTapController* controller = tap ? ob.GetComponent<TreeTapController>() : nullptr;
    if (tap) {
        // On a tree that is not yet fully grown the tap is put into its waiting state instead of
        // starting to produce.
        if (controller && !cell.wasFullGrown) controller->SetWaitingForTree(true, false);
        // As a child of the tree the tap moves with it and is destroyed along with it.
        if (tree) ob.transform().SetParent(tree, true);
    }
    // 3.
    if (b.specialBuildingType == SpecialBuildingType::Upgraded) {
        engine::Log::Error("Placing Upgraded Building");
        if (Beehive* hive = ob.GetComponent<Beehive>()) hive->lvl = b.lvlOfUpgrade;
    }
    // 4-5.
    cell.isOccupied = true;
    cell.buildRef = engine::Ref<engine::Transform>(ob.transform());
    if (ref) ref->isPlaced = true;
    // Compared by record address, so just the storage building joins the markets; it is added to
    // allBuildings as well.
    if (buildingData == storage) markets.emplace_back(ob);
    // 6.
    if (controller && cell.cropData) {
        // A tree whose record names no sap leaves the controller's produce item as it was.
        if (const Item* sap = cell.cropData->output_Sap.get()) controller->SetProduceItem(sap);
    }
    // 7-8.
    allBuildings.emplace_back(ob);
    InteractWithBuilding(ref, nullptr, 0.0f);
    // Set after the interaction, so during InteractWithBuilding the cell does not yet carry the
    // new building's record.
    cell.buildingData = MakeBuildingRefInTile(buildingData);
    return &ob;
}

// True means the tile was painted, and FullBuildingPlacement takes payment on that alone. False
// comes from a missing record, a refused cell, or a pergola or unflagged tile that is already
// there.
bool Manager::PlaceBuilding(FarmTileData& tile, const BuildingData* buildToPlace, bool placable, bool fromSave) {
    if (!placable || !buildToPlace) return false;
    const BuildingData& b = *buildToPlace;
    const Vec3i cell = CellOf(tile);
    const Vec3 centre = CellCentre(tile);
    auto dust = [&] { EmitParticles(particle_HarvestDust.Get(), kDustParticles, centre, std::nullopt, std::nullopt); };

    // 1.
    if (b.waterLayerTile) Paint(*waterTilemap, cell, b.waterLayerTile);
    switch (LayerOf(b)) {
        case TileLayer::Ground: {
            // waterTiles holds shared records while the parameter is a plain reference, so the
            // shared pointer is looked up to find, add or erase the cell by identity.
            const std::shared_ptr<FarmTileData>& record = GetFarmTileAt(tile.tilePos.x, tile.tilePos.y);
            Paint(*farmTilemap, cell, b.buildingTile);
            // Soil is recognised by its tile asset, not by its record. A cell that is already dirt
            // takes the other branch.
            if (b.buildingTile == farm_Unwatered && !tile.isDirt) {
                // Tilling: water turned to soil leaves the pond and the shore.
                waterTilemap->SetTile(cell, nullptr);
                if (tile.isWaterTile) {
                    // The flag and the list change before the shoreline check and the pond call,
                    // so both run with the cell already counted as land.
                    tile.isWaterTile = false;
                    std::erase(waterTiles, record);
                    // While restoring a save, the shoreline and pond work is skipped for the
                    // single tile.
                    if (!fromSave) {
                        CheckForShorelineTiles();
                        if (PondDetailManager* ponds = PondDetailManager::Instance()) ponds->RemovePondTile(cell);
                    }
                }
                tile.isDirt = true;
                // Raised whenever a cell becomes soil or stops being soil, here and in the water
                // branch.
                farmAreaStale = true;
            } else {
                if (buildToPlace == watertileRef) {
                    tile.isWaterTile = true;
                    // Guards against a second entry when the cell is already listed, which would
                    // otherwise survive as a duplicate in waterTiles. A missing record is not
                    // added.
                    if (record && std::find(waterTiles.begin(), waterTiles.end(), record) == waterTiles.end())
                        waterTiles.push_back(record);
                    // Water is no soil: nothing grows in it and no rain waters it.
                    tile.isDirt = false;
                    farmAreaStale = true;
                    tile.isWatered = false;
                    // Flag, record, use count and painted tile go together. Leaving the record
                    // would make CanPlaceBuilding refuse fertiliser if the cell were tilled again.
                    if (tile.isFertilized || tile.fertilizerData) {
                        tile.isFertilized = false;
                        tile.fertilizerData.reset();
                        tile.fertilizerUseCount = 0;
                        fertilizerTilemap->SetTile(cell, nullptr);
                    }
                }
                // Runs for other ground tiles as well as water, since a new ground tile can also
                // change what a shore borders on.
                if (!fromSave) {
                    CheckForShorelineTiles();
                    if (PondDetailManager* ponds = PondDetailManager::Instance()) ponds->CheckPondTile(cell);
                }
            }
            dust();
            tile.farmData = MakeBuildingRefInTile(buildToPlace);
            break;
        }
        case TileLayer::Flooring:
            engine::Log::Warning("place tile flooring: {0}", b.buildingName);
            Paint(*flooringTilemap, cell, b.buildingTile);
            // The hop works because Paint has cleared the tile's flags, which would otherwise lock
            // its transform.
            ScaleTile(flooringTilemap.Get(), cell);
            tile.floorData = MakeBuildingRefInTile(buildToPlace);
            // isDetailed without isOccupied: the cell takes no seed, second flooring or tile
            // building, but an object building can still stand on it.
            tile.isDetailed = true;
            dust();
            break;
        case TileLayer::Building:
            engine::Log::Warning("place tile building: {0}", b.buildingName);
            Paint(*buildingTilemap, cell, b.buildingTile);
            ScaleTile(buildingTilemap.Get(), cell);
            tile.buildingData = MakeBuildingRefInTile(buildToPlace);
            // With both flags set the cell refuses objects, seeds, flooring and further tile
            // buildings.
            tile.isOccupied = true;
            tile.isDetailed = true;
            if (started) ReScan(centre);
            dust();
            break;
        case TileLayer::Fertilizer:
            engine::Log::Error("Attempt To Place Fertilizer");
            engine::Log::Warning("place tile building: {0}", b.buildingName);
            Paint(*fertilizerTilemap, cell, b.buildingTile);
            // Neither isOccupied nor isDetailed is set, so fertilised soil stays open for
            // planting.
            tile.fertilizerData = MakeBuildingRefInTile(buildToPlace);
            tile.isFertilized = true;
            if (started) ReScan(centre);
            dust();
            break;
        case TileLayer::Overhead:
            // A pergola already standing there is not painted (nor paid for) again.
            if (isSameBuilding(tile, pergolaTilemap.Get(), b.buildingTile.get())) return false;
            // Read by IsSeedable, which then allows only crops that are not trees under the cover.
            // No building record is stored on the cell for this layer.
            tile.isCovered = true;
            Paint(*pergolaTilemap, cell, b.buildingTile);
            dust();
            return true;
        case TileLayer::None:
            // A record without a layer flag is refused by CanPlaceBuilding, but a caller passing
            // true for placable still gets here. The tile goes on the ground map and the cell's
            // flags and records stay unchanged.
            if (isSameBuilding(tile, farmTilemap.Get(), b.buildingTile.get())) return false;
            Paint(*farmTilemap, cell, b.buildingTile);
            engine::Log::Error("Tile Type Not Set!! for data: {0}", b.buildingName);
            dust();
            break;
    }
    buildings::PlayFrom(&AudioManager::buildingPlace, AudioManager::kBuildingPlace);
    return true;
}

// ---------------------------------------------------------------- the tile hop

void Manager::ScaleTile(engine::Tilemap* mapToUse, Vec3i tilePos) {
    if (!mapToUse) return;
    // The routine outlives this call, so it is handed a Ref it can test after each wait instead of
    // a plain pointer.
    StartRoutine(ScaleTileRoutine(engine::Ref<engine::Tilemap>(mapToUse), tilePos));
}

// Moves one tile up and back down by offsetting its matrix, one step per wait. The wait comes
// first, so the tile is seen at rest for 0.02 s before it rises.
engine::Routine Manager::ScaleTileRoutine(engine::Ref<engine::Tilemap> mapToUse, Vec3i tilePos) {
    float value = 0.0f;
    bool falling = false;
    for (;;) {
        co_await engine::Wait(kHopWait);
        if (!falling) {
            value += kHopStep;
            // The value is not clamped at 1: the fifth step reaches 1.125, and the descent starts
            // from there.
            if (value >= 1.0f) falling = true;
        } else {
            value -= kHopStep;
        }
        // Looked up again after the wait, because the map can be destroyed while the routine is
        // suspended.
        engine::Tilemap* map = mapToUse.Get();
        if (!map) co_return;
        map->SetTransformMatrix(tilePos, engine::Matrix4x4::Translate(Vec3(0.0f, value * kHopHeight, 0.0f)));
        if (falling && value <= 0.0f) co_return;
    }
}

// ---------------------------------------------------------------- refusals of the pergola drag

void Manager::Popup_CantPlaceOverUnowned() { buildings::Popup(scene(), "error.cantplaceunowned"); }
void Manager::Popup_CantPlaceOverTree() { buildings::Popup(scene(), "error.cantplaceabovetree"); }
void Manager::Popup_CantPlaceNoMoney() { buildings::Popup(scene(), "error.cantplacenomoney"); }

// Placing buildings: the one rule set, the player's placing by press and drag, paying in gold or
// with the building's item, making object buildings and painting tiles, water and tilling, and
// the hop, bounce and breathing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/PlantDataHolder.h"
#include "game/production/Beehive.h"
#include "game/production/TreeTapController.h"
#include "game/shared/PlantData.h"
#include "game/world/PondDetailManager.h"
#include "tests/game/farm/BuildingFarm.h"

namespace {

using engine::Vec3;
using engine::Vec3i;
using Cell = Manager::FarmTileData;

// Gives the shared record itself, not a copy, so a test can compare a cell's cropData with it by
// pointer.
const PlantData* Plant(const std::string& name) {
    return engine::Content::Shared().Find<PlantData>("Plants", name);
}

// Compares the whole text, not a fragment, so an entry with one extra word does not count as a
// match.
bool HasLog(const engine::LogCapture& log, const std::string& text) {
    for (const auto& e : log.Entries())
        if (e.text == text) return true;
    return false;
}

// ---------------------------------------------------------------- the rules

struct RuleCase {
    // Printed when a row fails. The rows share one EXPECT, so this text is what tells them apart.
    const char* what;
    const char* building;  // a record; none: the case makes its own
    // Null when the bare cell is already the wanted case; the loop tests for that before calling.
    // The farm is passed as well because some rules look at the tile painted on a map, not at a
    // flag in the cell.
    std::function<void(Cell&, BuildingFarm&)> set;
    bool allowed;
};

// Each row gets a new cell but all rows share one farm, so whatever a row paints on the maps has
// to be undone before the next one.
TEST(Placement, EveryRuleOfTheRuleSet) {
    BuildingFarm b;
    // A live renderer for the row that needs a plant object on its cell. It is made before the
    // table because that row's lambda refers to it.
    engine::SceneObject& cropOb = b.scene().CreateObject("Crop");
    const engine::Ref<engine::SpriteRenderer> cropRender(cropOb.AddComponent<engine::SpriteRenderer>());
    const PlantData* tree = Plant("Tree_Oak");
    const PlantData* wheat = Plant("Plant_Wheat");
    const auto dirt = [](Cell& c, BuildingFarm&) { c.isDirt = true; };
    // Builds a setter that paints a record's tile on one of the Manager's maps, chosen by member
    // pointer. The inner lambda copies map and record, since it is called long after this call has
    // returned.
    const auto paint = [](engine::Ref<engine::Tilemap> Manager::*map, const char* record) {
        return [map, record](Cell& c, BuildingFarm& f) {
            ((f.m().*map).Get())->SetTile(Vec3i(c.tilePos.x, c.tilePos.y, 0), BuildingFarm::Rec(record)->buildingTile);
        };
    };
    // Many rows come in pairs that differ in one fact, so a failure points at one condition. A
    // tree tap, for example, is allowed with cropData = tree and isPlanted set, and refused with
    // cropData alone. The [&] lambdas refer to tree, wheat and cropRender above, so the table must
    // not outlive them.
    const std::vector<RuleCase> cases = {
        {"locked cell", "Sprinkler", [](Cell& c, BuildingFarm&) { c.locked = true; }, false},
        {"fish trap on pond water", "Fish Trap", [](Cell& c, BuildingFarm&) { c.isWaterTile = true; }, true},
        {"fish trap on a river record", "Fish Trap", [](Cell& c, BuildingFarm&) { c.riverTile = true; }, true},
        {"fish trap on grass", "Fish Trap", nullptr, false},
        {"fish trap on occupied water", "Fish Trap", [](Cell& c, BuildingFarm&) { c.isWaterTile = c.isOccupied = true; }, false},
        {"tree tap on a planted tree", "Tree Tap", [&](Cell& c, BuildingFarm&) { c.cropData = tree, c.isPlanted = true; }, true},
        {"tree tap on a placed tree seed", "Tree Tap", [&](Cell& c, BuildingFarm&) { c.cropData = tree; }, false},
        {"tree tap on a planted crop", "Tree Tap", [&](Cell& c, BuildingFarm&) { c.cropData = wheat, c.isPlanted = true; }, false},
        {"tree tap on a tree with a tap", "Tree Tap",
         [&](Cell& c, BuildingFarm&) { c.cropData = tree, c.isPlanted = c.isOccupied = true; }, false},
        {"object on grass", "Sprinkler", nullptr, true},
        {"object on an occupied cell", "Sprinkler", [](Cell& c, BuildingFarm&) { c.isOccupied = true; }, false},
        {"object on a placed seed", "Sprinkler", [&](Cell& c, BuildingFarm&) { c.cropData = wheat; }, false},
        {"object on a planted cell", "Sprinkler", [](Cell& c, BuildingFarm&) { c.isPlanted = true; }, false},
        {"dirt on grass", "Bag of Dirt", nullptr, true},
        {"dirt on dirt", "Bag of Dirt", dirt, false},
        {"dirt on pond water (tilling)", "Bag of Dirt", paint(&Manager::farmTilemap, "Pond"), true},
        {"water on grass", "Pond", nullptr, true},
        {"water on dirt", "Pond", dirt, true},
        {"water where water is", "Pond", paint(&Manager::farmTilemap, "Pond"), false},
        {"water on a placed seed", "Pond", [&](Cell& c, BuildingFarm&) { c.isDirt = true, c.cropData = wheat; }, false},
        {"water under a plant object", "Pond", [&](Cell& c, BuildingFarm&) { c.isDirt = true, c.objectRef = cropRender; }, false},
        {"water under a building", "Pond", [](Cell& c, BuildingFarm&) { c.isOccupied = true; }, false},
        {"floor on grass", "Stone Path", nullptr, true},
        {"floor on dirt", "Stone Path", dirt, true},
        {"floor on a detailed cell", "Stone Path", [](Cell& c, BuildingFarm&) { c.isDetailed = true; }, false},
        {"floor on a planted cell", "Stone Path", [](Cell& c, BuildingFarm&) { c.isPlanted = true; }, false},
        {"floor on a placed seed", "Stone Path", [&](Cell& c, BuildingFarm&) { c.cropData = wheat; }, false},
        {"floor where that floor is", "Stone Path", paint(&Manager::flooringTilemap, "Stone Path"), false},
        {"floor under a building object", "Stone Path", [](Cell& c, BuildingFarm&) { c.isOccupied = true; }, true},
        {"fence on grass", "Wooden Fence", nullptr, true},
        {"fence on an occupied cell", "Wooden Fence", [](Cell& c, BuildingFarm&) { c.isOccupied = true; }, false},
        {"fence on a floor", "Wooden Fence", [](Cell& c, BuildingFarm&) { c.isDetailed = true; }, false},
        {"fence on a planted cell", "Wooden Fence", [](Cell& c, BuildingFarm&) { c.isPlanted = true; }, false},
        {"fence where that fence is", "Wooden Fence", paint(&Manager::buildingTilemap, "Wooden Fence"), false},
        {"fertiliser on dirt", "Fertilizer", dirt, true},
        {"fertiliser on grass", "Fertilizer", nullptr, false},
        {"fertiliser on fertilised dirt", "Fertilizer",
         [](Cell& c, BuildingFarm&) { c.isDirt = true, c.fertilizerData = Manager::MakeBuildingRefInTile(BuildingFarm::Rec("Fertilizer")); },
         false},
        {"fertiliser on dirt with an empty slot", "Fertilizer",
         [](Cell& c, BuildingFarm&) { c.isDirt = true, c.fertilizerData = std::make_shared<Manager::BuildingRefInTile>(); }, true},
        {"pergola on grass", "Pergola", nullptr, true},
        {"pergola over a crop", "Pergola", [&](Cell& c, BuildingFarm&) { c.cropData = wheat; }, true},
        {"pergola over a tree", "Pergola", [&](Cell& c, BuildingFarm&) { c.cropData = tree; }, false},
    };
    for (const RuleCase& c : cases) {
        // Made by hand instead of taken from the farm, so the only flags on it are the ones set
        // here and by the row.
        Cell cell;
        cell.valuesSet = true;
        // Must be the same place that the clean-up below resets, because the paint setters use
        // tilePos to choose where to paint.
        cell.tilePos = engine::Vec2i(1, 1);
        if (c.set) c.set(cell, b);
        EXPECT_EQ(b.m().CanPlaceBuilding(&cell, BuildingFarm::Rec(c.building)), c.allowed) << c.what;
        // Puts (1, 1) back to grass on the ground map and to nothing on the other two. Without
        // this the pond painted for "dirt on pond water" would still lie there for "water on
        // grass", which would then be refused like "water where water is".
        for (auto* map : {b.m().farmTilemap.Get(), b.m().flooringTilemap.Get(), b.m().buildingTilemap.Get()})
            map->SetTile(Vec3i(1, 1, 0), map == b.m().farmTilemap.Get() ? b.m().farm_Empty : nullptr);
    }

    // A null cell is an ordinary refusal, so callers may pass the result of a failed cell lookup.
    EXPECT_FALSE(b.m().CanPlaceBuilding(nullptr, BuildingFarm::Rec("Sprinkler"))) << "a missing cell";
    // A tile record with several layer flags takes the first in the order ground, flooring,
    // building, fertiliser, overhead; one with none is never placed.
    Cell dirtCell;
    dirtCell.tilePos = engine::Vec2i(1, 1);
    dirtCell.isDirt = true;
    BuildingData several;
    several.isTile = true;
    several.buildingTile = BuildingFarm::Rec("Stone Path")->buildingTile;
    several.tile_Ground = several.tile_Flooring = true;
    // The two rules disagree on this cell: ground refuses dirt on dirt, while flooring allows a
    // floor on dirt. A refusal therefore shows that the ground rule was the one asked.
    EXPECT_FALSE(b.m().CanPlaceBuilding(&dirtCell, &several)) << "ground before flooring";
    several.tile_Ground = false;
    several.tile_Fertilizer = true;
    // A detailed cell is refused by the flooring rule but is still dirt for the fertiliser rule,
    // so the answer again shows which rule was used.
    dirtCell.isDetailed = true;
    EXPECT_FALSE(b.m().CanPlaceBuilding(&dirtCell, &several)) << "flooring before fertiliser";
    several.tile_Flooring = false;
    // isDetailed is still set here, so this also shows that fertiliser may go on soil whatever
    // that flag says.
    EXPECT_TRUE(b.m().CanPlaceBuilding(&dirtCell, &several)) << "the fertiliser rule alone";
    BuildingData none;
    none.isTile = true;
    // The tile is filled in so that the missing layer flag is the only reason left for the
    // refusal.
    none.buildingTile = several.buildingTile;
    EXPECT_FALSE(b.m().CanPlaceBuilding(&dirtCell, &none));
}

// ---------------------------------------------------------------- placing and paying

TEST(Placement, AFloorDragPaysOncePerPaintedCellAndNothingGoingBack) {
    // The farm starts with 300 gold here. The drag makes five calls but reaches only three
    // different cells.
    BuildingFarm b;
    b.Choose("Stone Path");
    b.Press(1, 1);
    b.Hold(2, 1);
    // The pointer rests on the same cell for a second frame, which must not charge again.
    b.Hold(2, 1);
    // Going back over a cell that already has this floor is refused by the floor rule, so nothing
    // is paid.
    b.Hold(1, 1);
    b.Hold(4, 1);
    // Cells 1, 2 and 4 cost 4 gold each: 300 - 12 = 288. A charge for either repeated cell would
    // give 284.
    EXPECT_EQ(b.m().GoldCurrency(), 300 - 3 * 4);
    // Cell 3 is left out because the drag goes from 1 straight to 4.
    for (int x : {1, 2, 4}) {
        const auto cell = b.Cell(x, 1);
        EXPECT_EQ(b.m().flooringTilemap->GetTile(Vec3i(x, 1, 0)), BuildingFarm::Rec("Stone Path")->buildingTile.get()) << x;
        // Has to be an ASSERT, since the lines after it read through floorData.
        ASSERT_TRUE(cell->floorData) << x;
        EXPECT_EQ(cell->floorData->data, BuildingFarm::Rec("Stone Path"));
        // The key comes from the record's name in lower case and without its space, between
        // "building." and ".title".
        EXPECT_EQ(cell->floorData->titleKey, "building.stonepath.title");
        EXPECT_TRUE(cell->isDetailed);
    }
}

TEST(Placement, AnObjectIsPlacedOnThePressOnly) {
    BuildingFarm b;
    const std::size_t before = b.m().allBuildings.size();
    b.Choose("Sprinkler");
    // Holding with no press before it must do nothing for an object, unlike a floor, which is
    // painted on while dragging.
    b.Hold(1, 1);
    EXPECT_FALSE(b.Cell(1, 1)->isOccupied) << "held without a press";
    b.Press(2, 1);
    // Cell (4, 1) is free and there is gold for a second sprinkler, so only the missing press can
    // stop this one.
    b.Hold(4, 1);
    EXPECT_TRUE(b.Cell(2, 1)->isOccupied);
    EXPECT_FALSE(b.Cell(4, 1)->isOccupied);
    EXPECT_EQ(b.m().allBuildings.size(), before + 1);
    // One sprinkler at 60 gold leaves 240; a second would leave 180.
    EXPECT_EQ(b.m().GoldCurrency(), 300 - 60);
}

TEST(Placement, AChosenBuildingIsPlacedWithAnEmptyHand) {
    BuildingFarm b;
    // Says that no seed is held. Placing a chosen building must not depend on the seed hand.
    b.m().cs_Empty = true;
    b.Choose("Bench");
    b.Press(1, 1);
    EXPECT_TRUE(b.Cell(1, 1)->isOccupied);
    EXPECT_EQ(b.m().GoldCurrency(), 300 - 20);
}

TEST(Placement, TooLittleGoldRefusesOncePerPress) {
    // 50 gold is 10 short of the sprinkler's 60.
    BuildingFarm b(50);
    b.Choose("Sprinkler");
    b.Press(1, 1);
    // The drag reaches a new cell after the refusal. It must not bring a second message, because
    // an object is only tried on the press.
    b.Hold(2, 1);
    EXPECT_FALSE(b.Cell(1, 1)->isOccupied);
    EXPECT_EQ(b.MessageKey(), "error.nomoney");
    EXPECT_EQ(b.MessageCount(), 1) << "one refusal for the press";
    EXPECT_EQ(b.m().GoldCurrency(), 50);
}

TEST(Placement, AnEmptySeedStackBuysEachNewCellOrRefusesOncePerCell) {
    // One gold pays for exactly one wheat seed, so the first cell succeeds and the next ones are
    // refused.
    BuildingFarm b(1);
    b.m().cs_Empty = false;
    // A stack with no units: the hand holds a seed kind, but there is nothing to plant without
    // buying.
    b.m().plantToPlant = b.Stock("wheat_seed", 0);
    // A position off the map, so the first pressed cell counts as new whatever was checked before.
    b.m().lastCheckedPos = Vec3i(-999, -999, 0);
    b.Press(3, 2);
    EXPECT_EQ(b.Cell(3, 2)->cropData, Plant("Plant_Wheat"));
    EXPECT_EQ(b.m().GoldCurrency(), 0) << "one seed bought on the spot";
    EXPECT_TRUE(b.m().holdingDownSeedPlace);
    b.Hold(2, 2);
    // Same cell again: the refusal was already given for it, so the count below stays at 1.
    b.Hold(2, 2);
    EXPECT_EQ(b.MessageKey(), "error.nomoney");
    EXPECT_EQ(b.MessageCount(), 1);
    // Moving on to another cell asks again, so seeds give one refusal per cell where an object
    // gives one per press.
    b.Hold(1, 2);
    EXPECT_EQ(b.MessageCount(), 2) << "one refusal for each new cell";
    EXPECT_FALSE(b.Cell(2, 2)->cropData);
}

TEST(Placement, FertiliserIsPaidWithItsItemAndTheLastUnitEndsThePlacing) {
    // The 5 gold is only there to show that it stays untouched when an item pays.
    BuildingFarm b(5);
    const auto stack = b.Stock("fertilizer_low", 2);
    b.Choose("Fertilizer");
    b.Press(3, 2);
    EXPECT_EQ(stack->amountInStack, 1);
    // One unit is left in the stack, so the building stays chosen and the drag can go on.
    EXPECT_EQ(b.m().buildingToPlace, BuildingFarm::Rec("Fertilizer"));
    b.Hold(2, 2);
    // The second cell takes the last unit: 2, then 1, then 0.
    EXPECT_EQ(stack->amountInStack, 0);
    EXPECT_EQ(b.m().buildingToPlace, nullptr) << "no unit left";
    EXPECT_EQ(b.m().GoldCurrency(), 5) << "the item pays, not gold";
    const auto cell = b.Cell(3, 2);
    EXPECT_TRUE(cell->isFertilized);
    EXPECT_EQ(cell->fertilizerData->data, BuildingFarm::Rec("Fertilizer"));
    // Low-quality fertiliser lasts 10 harvests.
    for (int i = 0; i < 9; ++i) b.m().AddAndCheckFertilizedCount(*cell);
    // Nine harvests are counted and the fertiliser still works; the tenth, below, uses it up.
    EXPECT_TRUE(cell->isFertilized);
    b.m().AddAndCheckFertilizedCount(*cell);
    EXPECT_FALSE(cell->isFertilized);
    // The painted tile has to go together with the flag, or the cell would look fertilised while
    // the rule allows new fertiliser on it.
    EXPECT_FALSE(b.m().fertilizerTilemap->HasTile(Vec3i(3, 2, 0)));
}

TEST(Placement, AnItemPaidTileWithoutItsStackIsLoggedAndPlacedOnce) {
    BuildingFarm b;
    engine::LogCapture log;
    // Nothing was stocked for this building, so the search for the stack that should pay comes
    // back empty.
    b.Choose("Good Fertilizer");
    b.Press(3, 2);
    EXPECT_TRUE(HasLog(log, "Failed To Find Inventory Item that belongs to this Building."));
    // The missing stack does not undo the placing: the error is logged and the tile stays.
    EXPECT_TRUE(b.Cell(3, 2)->isFertilized);
    EXPECT_EQ(b.m().buildingToPlace, nullptr) << "not purchasable: the placing stops";
    EXPECT_EQ(b.m().GoldCurrency(), 300);
}

// ---------------------------------------------------------------- making and painting

TEST(Placement, AnObjectBuildingTakesItsCellWithItsKeys) {
    BuildingFarm b;
    const std::size_t markets = b.m().markets.size();
    // One building of each kind: storage has a description key of its own and counts as a market,
    // while the bench has the key shared by decorations.
    for (const auto& [name, x, description] : std::vector<std::tuple<std::string, int, std::string>>{
             {"Storage", 1, "building.storage.description"}, {"Bench", 2, "building.decoration"}}) {
        engine::SceneObject& ob = b.Place(name, x, 1);
        const auto cell = b.Cell(x, 1);
        const BuildingRef* ref = ob.GetComponent<BuildingRef>();
        // Stops here on a missing component, because the checks below read through ref.
        ASSERT_NE(ref, nullptr) << name;
        EXPECT_TRUE(ref->isPlaced);
        EXPECT_EQ(ref->dataRef, BuildingFarm::Rec(name));
        EXPECT_EQ(ref->currentPos, BuildingFarm::Centre(x, 1));
        EXPECT_TRUE(cell->isOccupied);
        EXPECT_EQ(cell->buildingData->data, BuildingFarm::Rec(name));
        EXPECT_EQ(cell->buildingData->titleKey, Manager::BuildingNameToTranslatorString(name) + ".title");
        EXPECT_EQ(cell->buildingData->destructionKey, description);
        // New buildings go to the back of the list, so the last entry must be the one just placed.
        EXPECT_EQ(b.m().allBuildings.back(), &ob);
        EXPECT_EQ(ob.layer(), 6);
    }
    // Checked after both were placed, so a bench wrongly listed as a market would give markets +
    // 2.
    EXPECT_EQ(b.m().markets.size(), markets + 1) << "only the storage is a market";
    EXPECT_GE(b.m().pokes, 2) << "each new building is poked";
}

TEST(Placement, ATreeTapOnASaplingWaitsAndHangsOnTheTree) {
    BuildingFarm b;
    const auto cell = b.Cell(4, 2);
    const PlantData* maple = Plant("Tree_Maple");
    // The seed object must come before PlantSeed, which needs a crop record on the cell. No frame
    // is stepped before the tap is made, so the tree is still a sapling.
    b.m().CreateSeedObject(cell, maple, BuildingFarm::Centre(4, 2), true, 0.0f, false, nullptr);
    b.m().PlantSeed(cell->tilePos, cell);
    engine::SceneObject* tap = b.m().CreateBuilding(cell, BuildingFarm::Rec("Tree Tap"));
    ASSERT_NE(tap, nullptr);
    auto* controller = tap->GetComponent<TreeTapController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->waitingForTreeToGrow);
    // What the tap yields comes from the tree's record, not from the tap's own record.
    EXPECT_EQ(controller->produceItem, maple->output_Sap.get());
    // As a child of the tree the tap moves with it, and it sits 0.01 below the tree's own
    // position.
    EXPECT_EQ(tap->transform().parent(), cell->objectTrans.Get());
    EXPECT_FLOAT_EQ(tap->transform().position().y, cell->objectTrans->position().y - 0.01f);
    EXPECT_EQ(tap->tag(), "TreeTap");
}

TEST(Placement, AnUpgradedHiveTakesItsLevel) {
    BuildingFarm b(1000);
    engine::LogCapture log;
    engine::SceneObject& hive = b.Place("Large Beehive", 1, 1);
    // The level is set while the hive is being placed; no upgrade is run afterwards.
    EXPECT_EQ(hive.GetComponent<Beehive>()->lvl, 1);
    EXPECT_TRUE(HasLog(log, "Placing Upgraded Building"));
}

// Stands in for the pond details: both overrides only write down the cell they are given. The
// tests can then check which cells were reported and also that each was reported once.
class PondSpy : public PondDetailManager {
public:
    std::vector<Vec3i> added, removed;
    void CheckPondTile(Vec3i cell) override { added.push_back(cell); }
    void RemovePondTile(Vec3i cell) override { removed.push_back(cell); }
};

// Compares the shared pointers, so it finds this very cell record and not another record with the
// same position.
bool Listed(const std::vector<std::shared_ptr<Cell>>& list, const std::shared_ptr<Cell>& cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}
// The shoreline list holds entries that point to cells, so the search goes through dataRef.
bool OnShore(const Manager& m, const std::shared_ptr<Cell>& cell) {
    for (const auto& s : m.allShorelineWaterTiles)
        if (s.dataRef == cell) return true;
    return false;
}

TEST(Placement, WaterOnDirtIsNoLongerSoilAndJoinsThePondAndShore) {
    BuildingFarm b;
    auto& ponds = b.scene().CreateObject("PondSpy").AddComponent<PondSpy>();
    const auto cell = b.Cell(2, 2);  // wet dirt
    // Fertilised first, so that the pond has something to clear from the soil. This direct call
    // makes no gold check part of the test.
    b.m().PlaceBuilding(*cell, BuildingFarm::Rec("Fertilizer"), true, false);
    b.Choose("Pond");
    b.Press(2, 2);
    EXPECT_TRUE(cell->isWaterTile);
    EXPECT_FALSE(cell->isDirt);
    EXPECT_FALSE(cell->isWatered);
    EXPECT_FALSE(cell->isFertilized);
    EXPECT_FALSE(b.m().fertilizerTilemap->HasTile(Vec3i(2, 2, 0)));
    EXPECT_EQ(cell->farmData->data, BuildingFarm::Rec("Pond"));
    // A pond is two tiles: buildingTile is the record's own, while waterLayerTile goes on the
    // separate water map.
    EXPECT_EQ(b.m().waterTilemap->GetTile(Vec3i(2, 2, 0)), BuildingFarm::Rec("Pond")->waterLayerTile.get());
    EXPECT_TRUE(Listed(b.m().waterTiles, cell));
    EXPECT_TRUE(OnShore(b.m(), cell));
    // Comparing the whole list also fails if the cell is reported twice or a neighbour is reported
    // too.
    EXPECT_EQ(ponds.added, std::vector<Vec3i>{Vec3i(2, 2, 0)});
    EXPECT_FALSE(b.m().IsSeedable(cell.get(), BuildingFarm::ItemOf("wheat_seed")));
}

TEST(Placement, TillingWaterLeavesThePondAndTheShore) {
    BuildingFarm b;
    auto& ponds = b.scene().CreateObject("PondSpy").AddComponent<PondSpy>();
    const auto pond = b.Cell(5, 3);
    // Makes sure the cell starts as shore water; otherwise the "no longer listed" checks below
    // would pass without proving anything.
    ASSERT_TRUE(OnShore(b.m(), pond));
    b.Choose("Bag of Dirt");
    b.Press(5, 3);
    EXPECT_FALSE(pond->isWaterTile);
    EXPECT_TRUE(pond->isDirt);
    EXPECT_FALSE(Listed(b.m().waterTiles, pond));
    EXPECT_FALSE(OnShore(b.m(), pond)) << "no worker refills at soil";
    EXPECT_FALSE(b.m().waterTilemap->HasTile(Vec3i(5, 3, 0)));
    EXPECT_EQ(ponds.removed, std::vector<Vec3i>{Vec3i(5, 3, 0)});
    // One bag of dirt costs 2 gold, so tilling water is charged like any other dirt: 298 left.
    EXPECT_EQ(b.m().GoldCurrency(), 300 - 2);
}

TEST(Placement, APergolaIsPaintedOnceWhereItStands) {
    BuildingFarm b;
    const auto cell = b.Cell(1, 1);
    const BuildingData* pergola = b.m().pergolaData;
    // The Manager keeps its own pointer to the pergola, which must be the same record that a
    // lookup by name gives.
    ASSERT_EQ(pergola, BuildingFarm::Rec("Pergola"));
    EXPECT_TRUE(b.m().PlaceBuilding(*cell, pergola, true, false));
    EXPECT_TRUE(cell->isCovered);
    // The return value tells the caller whether anything was painted. The third argument is still
    // true, so it is the cover already there that makes this false.
    EXPECT_FALSE(b.m().PlaceBuilding(*cell, pergola, true, false)) << "nothing painted: nothing to charge";
    // Here the third argument, the verdict on the cell, is false, so a free cell stays as it is.
    EXPECT_FALSE(b.m().PlaceBuilding(*b.Cell(2, 1), pergola, false, false)) << "not placable";
}

// ---------------------------------------------------------------- hop, bounce, breathing

// The heights a routine gives, one per change, over enough frames for it to end.
template <class Read>
std::vector<float> Changes(BuildingFarm& b, Read read, int frames = 60) {
    std::vector<float> seen;
    // Read before the first step, so a change made in the first frame is counted as well.
    float last = read();
    for (int i = 0; i < frames; ++i) {
        b.Step();
        const float now = read();
        // Frames without a change add nothing, so the size of the result is the number of steps of
        // the movement and not of frames. A routine that never moves gives an empty list, so
        // callers check the size before they index.
        if (now != last) seen.push_back(now);
        last = now;
    }
    return seen;
}

TEST(Placement, ATileHopsTenStepsUpAndBack) {
    BuildingFarm b;
    engine::Tilemap& map = *b.m().flooringTilemap;
    const Vec3i cell(1, 1, 0);
    map.SetTile(cell, BuildingFarm::Rec("Stone Path")->buildingTile);
    b.m().ScaleTile(&map, cell);
    // Column 3 of the tile's matrix is its translation, so y is how far the tile is lifted.
    const std::vector<float> heights = Changes(b, [&] { return map.GetTransformMatrix(cell).GetColumn(3).y; });
    // Steps of 0.225: five up to 1.125, then five down to 0. The lift is 0.3 of the value, so the
    // top is 0.3375.
    const std::vector<float> values = {0.225f, 0.45f, 0.675f, 0.9f, 1.125f, 0.9f, 0.675f, 0.45f, 0.225f, 0.0f};
    ASSERT_EQ(heights.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(heights[i], values[i] * 0.3f, 1e-6f) << i;
    // A bound and not an equality, because the last value may land just below 0.
    EXPECT_LE(heights.back(), 0.0f) << "it ends once the value drops to 0 or below";
}

TEST(Placement, ABounceGoesUpFiveStepsAndDownFive) {
    BuildingFarm b;
    engine::SceneObject& ob = b.scene().CreateObject("Building");
    auto& ref = ob.AddComponent<BuildingRef>();
    // Set by hand because this object was not made through CreateBuilding.
    ref.isPlaced = true;
    ref.Interact();
    EXPECT_TRUE(ref.isInteracted);
    const std::vector<float> heights = Changes(b, [&] { return ob.transform().localScale().y; });
    ASSERT_EQ(heights.size(), 10u);
    // Index 4 is the fifth step, the last one up: 5 x 0.225 = 1.125.
    EXPECT_NEAR(heights[4], 1.1125f, 1e-6f) << "the top: 1 + 0.1 x 1.125";
    // Exactly 1, with no tolerance: a small rest left by each bounce would add up over many pokes.
    EXPECT_EQ(heights.back(), 1.0f);
    EXPECT_FALSE(ref.isInteracted);
    EXPECT_FALSE(ref.interactRoutine.IsRunning());

    // A poke while it bounces starts it again from the bottom; none while it works.
    ref.Interact();
    b.Step(6);
    ref.Interact();
    // Checked before another frame is stepped, so the restart has to happen inside Interact
    // itself.
    EXPECT_EQ(ref.interactValue, 0.0f);
    EXPECT_FALSE(ref.shrinking);
    // Lets the second bounce run out, so that a flag left over from it cannot spoil the last
    // check.
    b.Step(40);
    ref.isProducing = true;
    ref.Interact();
    EXPECT_FALSE(ref.isInteracted);
}

TEST(Placement, AWorkingBuildingBreathesOnGameTime) {
    BuildingFarm b;
    engine::SceneObject& ob = b.scene().CreateObject("Building");
    auto& ref = ob.AddComponent<BuildingRef>();
    ref.isPlaced = true;
    // The time scale is global to the process, so it is put back to 1 at the end. An ASSERT that
    // returns in between would leave it at 2 for the tests that follow.
    engine::Time::SetTimeScale(2.0f);
    ref.StartProduction();
    b.Step(10);
    // The angle of the breathing: game seconds since production began, times growSpeed.
    const float t = (engine::Time::time() - ref.productionStartTime) * ref.growSpeed;
    EXPECT_GT(engine::Time::time(), ref.productionStartTime + 0.25f) << "game time runs twice as fast";
    // Width follows the sine and height the cosine, so they are a quarter turn apart. At t = 0 the
    // width is 1.0 while the height is 1.1.
    EXPECT_NEAR(ob.transform().localScale().x, 1.0f + 0.1f * std::sin(t), 0.03f);
    EXPECT_NEAR(ob.transform().localScale().y, 1.0f + 0.1f * std::cos(t), 0.03f);
    // Production is ended by the flag alone; the breathing has to notice it within the next frames
    // and restore the scale.
    ref.isProducing = false;
    b.Step(3);
    EXPECT_EQ(ob.transform().localScale(), Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(ref.reset);
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace

// Destruction mode: marking an area into the list, the last market, refunds, the removals of each
// layer with what they leave behind, the list's layout, leaving the mode, and the rows' camera
// glide.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/ButtonHover.h"
#include "game/production/Beehive.h"
#include "game/production/CompostHeap.h"
#include "game/production/Sprinkler.h"
#include "game/shared/PlantData.h"
#include "game/workers/PersonCreator.h"
#include "game/world/PondDetailManager.h"
#include "tests/game/farm/BuildingFarm.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec3i;
using Layer = Manager::LayerToDestroy;

// Marks the rectangle as a confirmed area drag would.
void Mark(BuildingFarm& b, Vec3i from, Vec3i to) {
    // Both corners are inclusive: equal corners mark a single cell. They must be set before the
    // call, because it takes no arguments and reads the area from the manager.
    b.m().ap_startPos = from;
    b.m().ap_endPos = to;
    b.m().AddAllBuildingsInMarkedArea();
}

// Keeps the order of the destruction list, so comparing the result checks the order of the rows as
// well as their layers.
std::vector<Layer> Layers(const Manager& m) {
    std::vector<Layer> out;
    for (const auto& row : m.destructionList) out.push_back(row->layerOfTarget);
    return out;
}

// Reaches the label by a fixed path of child indices (1, 0, then the given child), so reordering
// the panel's children breaks each check that uses it. Child 2 shows the sum of the rows' refunds.
std::string TotalText(const Manager& m, int child) {
    engine::SceneObject& panel = m.destructionListUI->object();
    return panel.GetChild(1).GetChild(0).GetChild(child).GetComponent<engine::RichText>()->text();
}

// Dirt with a floor and a fence on it.
void LayerCake(BuildingFarm& b, int x, int y) {
    // The cell ends up with all three layers at once: farm data, floor data and building data.
    // These direct placements take no gold, so a test that uses them still starts from the full
    // 300.
    Manager::FarmTileData& cell = *b.Cell(x, y);
    b.m().PlaceBuilding(cell, BuildingFarm::Rec("Bag of Dirt"), true, false);
    b.m().PlaceBuilding(cell, BuildingFarm::Rec("Stone Path"), true, false);
    b.m().PlaceBuilding(cell, BuildingFarm::Rec("Hedge"), true, false);
}

// ---------------------------------------------------------------- marking

TEST(Destruction, MarkingListsEachLayerOfACellInOrderOnce) {
    BuildingFarm b;
    LayerCake(b, 1, 1);
    Mark(b, Vec3i(1, 1, 0), Vec3i(1, 1, 0));
    // The order within one cell is farm, floor, building, whatever was placed last.
    EXPECT_EQ(Layers(b.m()), (std::vector<Layer>{Layer::farm, Layer::floor, Layer::building}));
    EXPECT_EQ(b.m().destructionList[0]->checkedAmount, 0);
    // The amount matches the row's place in the list: 0 for the dirt in front, 2 for the hedge
    // behind two other rows.
    EXPECT_EQ(b.m().destructionList[2]->checkedAmount, 2);
    // Dirt 2, path 4 and hedge 5 add up to 11, followed by the coin sprite tag.
    EXPECT_EQ(TotalText(b.m(), 1), std::to_string(2 + 4 + 5) + " <sprite=0>");
    EXPECT_EQ(TotalText(b.m(), 2), TotalText(b.m(), 1));
    // Marking also closes the drag: it is noted as done, and neither the drag nor the wait for
    // confirmation may linger, or the next area would start from stale state.
    EXPECT_TRUE(b.m().ap_wasMarked);
    EXPECT_FALSE(b.m().ap_startedDrag || b.m().ap_waitingForConfirm);
    // Each row's title names its record.
    const engine::SceneObject& row = b.m().destructionList[1]->slotRef->object();
    EXPECT_EQ(row.GetChild(0).GetChild(0).GetChild(0).GetComponent<Translator>()->storeBaseKey, "building.stonepath.title");

    // The larger area covers (1, 1) again. Its three rows must not be doubled, so the list grows
    // from three to four.
    Mark(b, Vec3i(0, 0, 0), Vec3i(2, 2, 0));
    EXPECT_EQ(b.m().destructionList.size(), 4u) << "only the wet dirt (2, 2) is new; (1, 1) is listed already";
}

TEST(Destruction, MarkingRefusesWithoutLayersAndOverOnlyCrops) {
    BuildingFarm b;
    // The area holds plain dirt that could be listed, so with every layer switched off the refusal
    // can come from the layers alone.
    b.m().destructionLayers = {false, false, false};
    Mark(b, Vec3i(2, 2, 0), Vec3i(3, 2, 0));
    EXPECT_EQ(b.MessageKey(), "error.nolayers");
    EXPECT_TRUE(b.m().destructionList.empty());

    b.m().destructionLayers = {true, true, true};
    const PlantData* wheat = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat");
    // Both dirt cells get a crop that is really planted, not just a placed seed. Such cells are
    // passed over while marking, whereas dirt with an unplanted seed is listed and refused only
    // when it is destroyed.
    for (int x : {2, 3}) {
        const auto cell = b.Cell(x, 2);
        b.m().CreateSeedObject(cell, wheat, BuildingFarm::Centre(x, 2), true, 0.0f, false, nullptr);
        b.m().PlantSeed(cell->tilePos, cell);
    }
    Mark(b, Vec3i(2, 2, 0), Vec3i(3, 2, 0));
    // The layers are on again, so the key differs from the one above: the area was searched and
    // gave nothing to list.
    EXPECT_EQ(b.MessageKey(), "error.nobuildingsinlayer");
    EXPECT_TRUE(b.m().destructionList.empty());
}

TEST(Destruction, TheLastMarketIsNeverListedButASecondMakesBothListable) {
    BuildingFarm b;
    b.EnableSound();
    const Vec3i first(5, 1, 0);
    // With one market on the farm, marking it adds no row at all, so the rule already applies here
    // and not only at the destruction.
    Mark(b, first, first);
    EXPECT_TRUE(b.m().destructionList.empty());
    EXPECT_FALSE(b.Cell(5, 1)->checkedBuilding) << "not listed, so not marked as listed";

    // The rule counts the markets at the moment of marking. With two standing, neither is the last
    // one, so both may be listed.
    b.Place("Storage", 1, 1);
    ASSERT_EQ(b.m().markets.size(), 2u);
    // Two separate marks fix the row order: the market at (5, 1) comes first and is therefore the
    // one that goes.
    Mark(b, first, first);
    Mark(b, Vec3i(1, 1, 0), Vec3i(1, 1, 0));
    ASSERT_EQ(Layers(b.m()), (std::vector<Layer>{Layer::building, Layer::building}));
    const int gold = b.m().GoldCurrency();
    // Both rows were legal when listed, but removing the first leaves one market. The rule has to
    // be checked again for each row as it is destroyed, or the farm would end with none.
    b.m().DestroyAllBuildingsInDestructionList();
    EXPECT_EQ(b.m().markets.size(), 1u);
    EXPECT_FALSE(b.Cell(5, 1)->isOccupied) << "the first is removed";
    EXPECT_TRUE(b.Cell(1, 1)->isOccupied) << "the second, now the last, stays";
    // Only the removed market pays its 150; the refused row pays nothing.
    EXPECT_EQ(b.m().GoldCurrency(), gold + 150);
    EXPECT_EQ(b.MessageKey(), "error.cantdestroythis");
    EXPECT_EQ(b.SoundedCount("denySounds"), 1);
    EXPECT_TRUE(b.m().destructionList.empty()) << "the refused row is dropped too";
    // The stripes behind the rows go together with the rows, including the one that was refused.
    EXPECT_TRUE(b.m().destructionBacksList.empty());
}

TEST(Destruction, EachRowPaysBackItsCostAndAPlantBlocksTheGround) {
    BuildingFarm b;
    b.Place("Sprinkler", 1, 1);
    b.Choose("Gravel Path");
    // Choosing and pressing buys the path as a player would, so its 2 gold is really paid, as are
    // the sprinkler's 60.
    b.Press(2, 1);
    const PlantData* wheat = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat");
    // The seed is placed but not planted. That keeps the dirt listable, so the refusal shows up at
    // the destruction.
    b.m().CreateSeedObject(b.Cell(3, 2), wheat, BuildingFarm::Centre(3, 2), true, 0.0f, false, nullptr);
    Mark(b, Vec3i(1, 1, 0), Vec3i(3, 2, 0));
    ASSERT_EQ(b.m().destructionList.size(), 4u) << "the sprinkler, the path, the wet dirt and the seeded dirt";
    int total = 0;
    // Sums the refunds stored in the rows, so the label is checked against what the rows
    // themselves promise.
    for (const auto& row : b.m().destructionList) total += row->refundAmount;
    EXPECT_EQ(TotalText(b.m(), 2), std::to_string(total) + " <sprite=0>");

    // Walks a copy, because each call drops its row from the manager's list and would invalidate
    // an iteration over the list itself.
    for (const auto& row : std::vector(b.m().destructionList)) {
        const int gold = b.m().GoldCurrency();
        // Settled before the call, since the expected gold depends on it: the seeded dirt must add
        // nothing, although its row names a refund.
        const bool seeded = row->data == b.Cell(3, 2);
        b.m().DestroyBuildingInDestructionList(row->data, row, row->layerOfTarget, true, false);
        EXPECT_EQ(b.m().GoldCurrency(), gold + (seeded ? 0 : row->refundAmount)) << row->data->tilePos.x;
    }
    EXPECT_EQ(b.MessageKey(), "error.hasplantblockdestroy");
    EXPECT_TRUE(b.Cell(3, 2)->isDirt) << "the seeded dirt stays";
    // From 300 the purchases take 62, leaving 238. The sprinkler returns 60, the path 2 and the
    // wet dirt 2, which gives 302.
    EXPECT_EQ(b.m().GoldCurrency(), 300 - 60 - 2 + 60 + 2 + 2) << "the wet dirt's bag is refunded too";
    EXPECT_TRUE(b.m().destructionList.empty());
}

// ---------------------------------------------------------------- removals

class PondSpy : public PondDetailManager {
public:
    std::vector<Vec3i> removed;
    // Records the cell instead of changing a pond, so the test can check which cell was reported
    // and that it was reported once.
    void RemovePondTile(Vec3i cell) override { removed.push_back(cell); }
};

TEST(Destruction, RemovingWaterLeavesEmptyGroundOutOfThePondAndTheShore) {
    BuildingFarm b;
    // The spy has to be in the scene before the removal, since the manager reports the lost water
    // cell to it.
    auto& ponds = b.scene().CreateObject("PondSpy").AddComponent<PondSpy>();
    const auto pond = b.Cell(5, 3);
    b.m().RemoveFarmTile(*pond, pond->farmData->data, true);
    // The ground tilemap gets the empty farm tile in place of the water, while the water tilemap
    // is left with no tile there.
    EXPECT_EQ(b.m().farmTilemap->GetTile(Vec3i(5, 3, 0)), b.m().farm_Empty.get());
    EXPECT_FALSE(b.m().waterTilemap->HasTile(Vec3i(5, 3, 0)));
    EXPECT_FALSE(pond->isWaterTile);
    EXPECT_FALSE(pond->farmData);
    EXPECT_EQ(std::count(b.m().waterTiles.begin(), b.m().waterTiles.end(), pond), 0);
    // Shore entries refer to the cell's data, so one left behind would still treat dry ground as
    // water.
    for (const auto& shore : b.m().allShorelineWaterTiles) EXPECT_NE(shore.dataRef, pond);
    EXPECT_EQ(ponds.removed, std::vector<Vec3i>{Vec3i(5, 3, 0)});
    // Digging out the water pays 10 on top of the starting 300.
    EXPECT_EQ(b.m().GoldCurrency(), 300 + 10);
    EXPECT_EQ(b.m().rescans.back(), Vec3(5.0f, 3.0f, 0.0f)) << "around the cell's corner";
}

TEST(Destruction, RemovingDirtTakesTheWeedFromEveryListAndTheFertiliser) {
    BuildingFarm b;
    const auto cell = b.Cell(3, 2);
    const PlantData* weed = b.m().allPossibleWeeds.front();
    // The weed on the neighbouring cell is created first and so holds the first entry. Removing
    // the second one shows that the right index is taken from all three plant lists, not simply
    // the front.
    b.m().CreateSeedObject(b.Cell(2, 2), weed, BuildingFarm::Centre(2, 2), false, 0.0f, false, nullptr);
    b.m().CreateSeedObject(cell, weed, BuildingFarm::Centre(3, 2), false, 0.0f, false, nullptr);
    // Set by hand, so that the check below sees the removal clear it.
    cell->isWeed = true;
    b.m().PlaceBuilding(*cell, BuildingFarm::Rec("Super Fertilizer"), true, false);
    // A count other than zero makes the reset visible; a fresh count would pass without it.
    cell->fertilizerUseCount = 3;
    ASSERT_EQ(b.m().allPlants.size(), 2u);
    // Taken before the removal, because the cell drops its own reference. The object can still be
    // asked afterwards, as no frame has run and it is only pending.
    engine::SceneObject* weedOb = &cell->weedObjectRef->object();

    b.m().RemoveFarmTile(*cell, cell->farmData->data, false);
    EXPECT_EQ(b.m().allPlants.size(), 1u);
    // The plants, their transforms and their positions are kept in parallel lists. They must
    // shrink together, or an index would point at different plants in each.
    EXPECT_EQ(b.m().tran_allPlants.size(), 1u);
    EXPECT_EQ(b.m().pos_allPlants, std::vector<Vec3>{BuildingFarm::Centre(2, 2)}) << "the other weed keeps its entries";
    EXPECT_TRUE(weedOb->IsPendingDestroy());
    EXPECT_FALSE(cell->weedData || cell->isWeed || cell->isDirt || cell->isWatered);
    EXPECT_FALSE(cell->isFertilized);
    EXPECT_FALSE(cell->fertilizerData);
    EXPECT_EQ(cell->fertilizerUseCount, 0);
    EXPECT_FALSE(b.m().fertilizerTilemap->HasTile(Vec3i(3, 2, 0)));
}

TEST(Destruction, AFloorOrAFenceLeftOnTheCellKeepsItDetailed) {
    BuildingFarm b;
    LayerCake(b, 1, 1);
    Manager::FarmTileData& cell = *b.Cell(1, 1);
    // The layers come off from the ground up, and the cell may lose its detailed mark only with
    // the last one. Clearing it earlier would treat a cell with a fence as bare.
    b.m().RemoveFarmTile(cell, cell.farmData->data, false);
    EXPECT_TRUE(cell.isDetailed) << "the floor and the fence still lie there";
    b.m().RemoveFloorBuilding(cell, cell.floorData->data, false);
    EXPECT_TRUE(cell.isDetailed) << "the fence still stands";
    EXPECT_FALSE(cell.floorData);
    EXPECT_TRUE(cell.buildingData);
    b.m().RemoveTileBuilding(cell, cell.buildingData->data, false);
    // Only now are all three layers gone, so the detailed mark and the occupied mark both fall.
    EXPECT_FALSE(cell.isDetailed);
    EXPECT_FALSE(cell.isOccupied);
    // A floor alone can now be laid again, paid once.
    EXPECT_TRUE(b.m().CanPlaceBuilding(&cell, BuildingFarm::Rec("Stone Path")));
    // The layers were placed without payment, so the refunds simply add up: 300 + 2 + 4 + 5 = 311.
    EXPECT_EQ(b.m().GoldCurrency(), 300 + 2 + 4 + 5);
}

class CreatorSpy : public PersonCreator {
public:
    int ejected = 0;
    // Counts the call and ejects nothing, so the test needs no real materials. The two spies below
    // work the same way.
    void EjectAllMaterials() override { ++ejected; }
};
class HiveSpy : public Beehive {
public:
    int cleared = 0;
    void DestroyAllBees() override { ++cleared; }
};
class HeapSpy : public CompostHeap {
public:
    int ejected = 0;
    void EjectMaterials() override { ++ejected; }
};

TEST(Destruction, RemovingABuildingEmptiesItAndFreesItsCells) {
    BuildingFarm b;
    engine::SceneObject& ob = b.Place("Sprinkler", 1, 1);
    // All three spies sit on one sprinkler object, so a single removal has to pass through each
    // way of emptying a building.
    auto& creator = ob.AddComponent<CreatorSpy>();
    auto& hive = ob.AddComponent<HiveSpy>();
    auto& heap = ob.AddComponent<HeapSpy>();
    auto& sprinkler = *ob.GetComponent<Sprinkler>();
    // The removal finds the sprinkled cells through this list, so it is filled by hand with two
    // neighbours that are marked to match.
    sprinkler.indexPos = {engine::Vec2i(1, 2), engine::Vec2i(2, 1)};
    for (const auto p : sprinkler.indexPos) b.Cell(p.x, p.y)->isSprinkled = true;
    const auto cell = b.Cell(1, 1);
    // Marks the building as listed without a row, to see that the removal clears the mark by
    // itself.
    cell->checkedBuilding = true;

    engine::LogCapture log;
    b.m().RemoveBuildingObj(*cell, cell->buildingData->data, nullptr, true);
    EXPECT_EQ(creator.ejected + hive.cleared + heap.ejected, 3);
    // The capture starts just before the removal, and this must be the last line it logs.
    EXPECT_EQ(log.Entries().back().text, "Update_DestructionHandler() : Bees all destroyed");
    EXPECT_FALSE(b.Cell(1, 2)->isSprinkled);
    EXPECT_FALSE(b.Cell(2, 1)->isSprinkled) << "workers water those cells again";
    // The object itself goes later, but the building list and the cell must let go of it at once,
    // as the next checks show.
    EXPECT_TRUE(ob.IsPendingDestroy());
    EXPECT_EQ(std::count(b.m().allBuildings.begin(), b.m().allBuildings.end(), engine::Ref<engine::SceneObject>(ob)), 0);
    EXPECT_FALSE(cell->isOccupied || cell->buildRef || cell->buildingData || cell->checkedBuilding);
    // Placing the sprinkler took 60 and the removal pays 60 back, so the gold is 300 again.
    EXPECT_EQ(b.m().GoldCurrency(), 300);
}

// ---------------------------------------------------------------- layout

TEST(Destruction, ThePanelFitsItsRowsAndScrollsPastSeven) {
    struct Size {
        int rows;
        float width, height;
        bool scrollbar;
        int steps;
    };
    // One row needs a height of 181 and each further one adds 55, up to seven: 181 + 6 x 55 = 511.
    // From the eighth row the height stays, the panel widens by 30 for the scrollbar, and the
    // steps are rows - 6.
    for (const Size s : {Size{0, 430, 114, false, 1}, Size{1, 430, 181, false, 1}, Size{2, 430, 236, false, 1},
                         Size{7, 430, 511, false, 1}, Size{8, 460, 511, true, 2}, Size{9, 460, 511, true, 3}}) {
        BuildingFarm b;
        Manager& m = b.m();
        for (int i = 0; i < s.rows; ++i) {
            // Spreads the rows over distinct cells, six to a line: index 5 is (6, 1) and index 6
            // is (1, 2). A repeated cell would be listed only once.
            const auto cell = b.Cell(1 + i % 6, 1 + i / 6);
            // Writes the floor straight into the cell without placing it, so the kind of ground
            // does not matter and no gold is involved.
            cell->floorData = Manager::MakeBuildingRefInTile(BuildingFarm::Rec("Stone Path"));
            m.AddBuildingToDestructionList(cell, false, false, true, false);
        }
        m.SortDestructionList();
        EXPECT_EQ(m.destructionListUI->sizeDelta(), Vec2(s.width, s.height)) << s.rows;
        EXPECT_EQ(m.destructionListScrollbarOb->activeSelf(), s.scrollbar) << s.rows;
        EXPECT_EQ(m.destructionListScrollbar->numberOfSteps(), s.steps) << s.rows;
        // The scrollable height is one row for each step past the first: nothing for seven rows,
        // 55 for eight, 110 for nine.
        EXPECT_EQ(m.hov_destructScrollbar.maxHeight, 55.0f * static_cast<float>(s.steps - 1)) << s.rows;
        // The hint and the destroy-all button swap places: the hint shows only for an empty list,
        // the button only when there is something to destroy.
        EXPECT_EQ(m.destructionListNoSelectText->activeSelf(), s.rows == 0) << s.rows;
        EXPECT_EQ(m.destructionListDestroyAllButton->activeSelf(), s.rows > 0) << s.rows;
        EXPECT_FLOAT_EQ(m.destructionListLayerSelect->sizeDelta().y, s.rows == 0 ? 211.65f : 235.0f) << s.rows;
        EXPECT_FLOAT_EQ(m.destructionListLayerSelect->anchoredPosition().y, s.rows == 0 ? 257.55f : 380.0f) << s.rows;
        // Rows are stacked upwards in list order, 55 apart; the third row, index 2, lies at 110 -
        // 2.820023.
        for (int a = 0; a < s.rows; ++a)
            EXPECT_FLOAT_EQ(m.destructionList[static_cast<std::size_t>(a)]->slotRef->localPosition().y, a * 55.0f - 2.820023f);
        // A stripe for every second row, as rows come and go.
        EXPECT_EQ(m.destructionBacksList.size(), static_cast<std::size_t>(s.rows / 2)) << s.rows;
        // Taking rows from the front shifts the others, so the stripes must be counted anew each
        // time: eight rows keep four stripes, seven keep three.
        while (!m.destructionList.empty()) {
            m.RemoveBuildingFromDestructionList(m.destructionList.front(), true, false);
            EXPECT_EQ(m.destructionBacksList.size(), m.destructionList.size() / 2) << s.rows;
        }
        if (s.scrollbar) {
            // Scrolled content sits lower by the part scrolled.
            for (int i = 0; i < s.rows; ++i) m.AddBuildingToDestructionList(b.Cell(1 + i % 6, 1 + i / 6), false, false, true, false);
            m.SortDestructionList();
            const auto shown = [&] {
                std::vector<bool> out;
                for (const auto& row : m.destructionList) out.push_back(row->slotRef->object().activeSelf());
                return out;
            };
            // Seven rows fit, so with nine rows the first seven are active and the last two are
            // switched off.
            std::vector<bool> window(static_cast<std::size_t>(s.rows), false);
            std::fill(window.begin(), window.begin() + 7, true);
            EXPECT_EQ(shown(), window) << "seven places, no more";
            m.ScrollDestructionList(1.0f);
            // For nine rows there are three steps, so the content moves down by two rows: 33 - 110
            // = -77.
            EXPECT_EQ(m.destructionListScrollableUI->anchoredPosition(), Vec2(207.0f, 33.0f - 55.0f * (s.steps - 1)));
            // At the end the window holds the last seven rows. Mirrored, the nine flags start with
            // two hidden rows, which is the expected picture.
            std::reverse(window.begin(), window.end());
            EXPECT_EQ(shown(), window) << "scrolled to the end";
        }
    }
}

// ---------------------------------------------------------------- the mode

TEST(Destruction, LeavingTheModeClearsTheListAndTheViewItTurnedOn) {
    BuildingFarm b;
    BuildSpy& m = b.m();
    m.DestructionModeButton();
    EXPECT_TRUE(m.sorting) << "the mode shows the edit layers";
    // Remembers that the mode itself turned the view on, which decides whether leaving turns it
    // off again.
    EXPECT_TRUE(m.destructionEnabledSorting);
    EXPECT_EQ(m.destructionHints, 1);
    b.Step();
    Mark(b, Vec3i(2, 2, 0), Vec3i(3, 2, 0));
    ASSERT_EQ(m.destructionList.size(), 2u);
    // The same button leaves the mode. The effects are checked after a further step.
    m.DestructionModeButton();
    b.Step();
    EXPECT_TRUE(m.destructionList.empty());
    EXPECT_TRUE(b.Cell(2, 2)->isDirt && b.Cell(3, 2)->isDirt) << "nothing is destroyed";
    // The mark must fall with the row, otherwise the cell would count as listed and could not be
    // marked in the next visit.
    EXPECT_FALSE(b.Cell(2, 2)->checkedFarm);
    EXPECT_EQ(m.GoldCurrency(), 300);
    EXPECT_FALSE(m.sorting);

    // A view the player turned on stays on.
    m.SortingVisible();
    // The view is already on when the mode starts, so the mode does not own it and must leave it
    // alone on the way out.
    m.DestructionModeButton();
    b.Step();
    m.DestructionModeButton();
    b.Step();
    EXPECT_TRUE(m.sorting);
}

TEST(Destruction, TheLayerTogglesFlipAndRefuseOthers) {
    BuildingFarm b;
    Manager& m = b.m();
    m.SetDestructionLayerCheck(1);
    EXPECT_EQ(m.destructionLayers, (std::array<bool, 3>{true, false, true}));
    // Picture 0 stands for a layer that is off and picture 1 for one that is on; only the toggled
    // button changes.
    EXPECT_EQ(m.destructionLayerButtons[1]->sprite(), m.focusButtonCheckBoxes[0]);
    EXPECT_EQ(m.destructionLayerButtons[0]->sprite(), m.focusButtonCheckBoxes[1]);
    // The values just outside 0 to 2 on either side. Each gets its own capture, so each must log
    // exactly one line.
    for (int bad : {-1, 3}) {
        engine::LogCapture log;
        m.SetDestructionLayerCheck(bad);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].text, "Destruction Layer Button not set within a value of 0-2");
    }
    EXPECT_EQ(m.destructionLayers, (std::array<bool, 3>{true, false, true}));
}

TEST(Destruction, AHoveredRowGlidesTheCameraToItsCellAndBack) {
    BuildingFarm b;
    Manager& m = b.m();
    // Read before anything is hovered, because the glide has to return to exactly this point.
    const Vec3 home = m.cameraTransform->position();
    m.DestructionModeButton();
    m.AddBuildingToDestructionList(b.Cell(3, 2), true, true, false, false);
    engine::SceneObject& row = m.destructionList.front()->slotRef->object();
    auto& hover = *row.GetComponent<ButtonHover>();
    EXPECT_EQ(hover.cameraWorldPosOfHover, BuildingFarm::Centre(3, 2));
    EXPECT_EQ(hover.destroyHover_buildingName, "building.bagofdirt.title");
    hover.Hover();
    EXPECT_FALSE(m.dl_atHomePos);
    // The way back is stored when the hover starts, before the camera has moved.
    EXPECT_EQ(m.dl_snapbackCameraPos, home);
    EXPECT_TRUE(m.destroyHovering);
    b.Step(60);
    // The camera arrives exactly at the centre of the cell and keeps its own depth; taking the
    // cell's z would move it out of its plane.
    EXPECT_EQ(m.cameraTransform->position(), Vec3(3.5f, 2.5f, home.z));
    // Its destroy button removes the row while it is hovered: the camera still goes home.
    row.GetChild(1).GetComponent<engine::Button>()->onClick.Invoke();
    // No hover end is sent here, since the row vanished under the pointer. The manager has to end
    // the hover and start the way home by itself.
    b.Step(60);
    EXPECT_EQ(m.cameraTransform->position(), home);
    EXPECT_TRUE(m.dl_atHomePos);
    EXPECT_FALSE(m.destroyHovering);
    EXPECT_FALSE(b.Cell(3, 2)->isDirt);
}

}  // namespace

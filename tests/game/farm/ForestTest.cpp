// The forest and the land: the fresh forest on unowned cells, the main-menu forest, the kinds by
// column distance, the price and frontier of buyable land, buying a cell, the axe switch, the
// seed refusals and random cells for wandering.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/PopupController.h"
#include "game/save/SaveManager.h"
#include "tests/game/farm/HarvestFarm.h"

using engine::Vec2i;
using engine::Vec3;
using engine::Vec3i;
using Tile = Manager::FarmTileData;

namespace {

// Compares by component identity: finds the PlantDataHolder on the tree's own object and looks for
// that same holder in the list. A null tree, or one without a holder, gives false. The tree
// pointer is dereferenced, so call this while the tree object still exists, before stepping the
// frames that destroy it.
bool Listed(const std::vector<engine::Ref<PlantDataHolder>>& list, const engine::SpriteRenderer* tree) {
    const PlantDataHolder* holder = tree ? tree->object().GetComponent<PlantDataHolder>() : nullptr;
    for (const auto& r : list)
        if (holder && r == holder) return true;
    return false;
}

// A farm with gold, hovering the forest cell (x, y) as the hover would.
struct LandFarm {
    HarvestFarm h;
    SpyManager& m() { return h.m(); }
    // Sets hoveredData directly, with no pointer movement, and returns the shared record, so a
    // test sees what PurchaseLand later changes in that same cell.
    std::shared_ptr<Tile> Hover(int x, int y) {
        m().hoveredData = h.farm.Cell(x, y);
        return m().hoveredData;
    }
    // Returns the raw tile pointer so tests can compare identity with the manager's own tiles,
    // such as farm_Empty or forestTile.
    const engine::TileBase* FarmTile(int x, int y) { return m().farmTilemap->GetTile(Vec3i(x, y, 0)); }
};

}  // namespace

TEST(Forest, EveryUnownedCellGetsAGrownForestTreeAtStart) {
    HarvestFarm h;
    Manager& m = h.m();
    const std::set<const PlantData*> kinds(m.forestPlants.begin(), m.forestPlants.end());
    int locked = 0;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 6; ++y) {
            const auto cell = h.farm.Cell(x, y);
            // Unlocked cells are the owned land: they must hold no crop, and they are left out of
            // the count that the list sizes are checked against.
            if (!cell->locked) {
                EXPECT_EQ(cell->cropData, nullptr) << x << "," << y;
                continue;
            }
            ++locked;
            ASSERT_NE(cell->cropData, nullptr) << x << "," << y;
            EXPECT_TRUE(kinds.count(cell->cropData)) << cell->cropData->name;
            EXPECT_TRUE(cell->isPlanted);
            // Growth as a fraction of the full time. Start-up trees fall between 0.7 and 0.99, so
            // none is fully grown; the 1e-6 in the upper check absorbs rounding in this division.
            const float grown = cell->growthAmount / cell->cropData->growthTimeInSeconds;
            EXPECT_GE(grown, 0.7f);
            EXPECT_LE(grown, 0.99f + 1e-6f);
            EXPECT_EQ(cell->objectTrans->parent(), m.mainGameTreeHolder.Get());
            EXPECT_EQ(cell->objectRef->color().a, 1.0f) << "planted, not placed";
            EXPECT_TRUE(Listed(m.plantsInForest, cell->objectRef.Get()));
            // The grown picture is shown; from the hop-back picture on the tree has its parts.
            const auto& pictures = cell->cropData->growthSprites;
            // The position of the shown sprite in growthSprites is the growth stage. It is
            // compared with the hop-back index below, so a sprite from outside the list must fail
            // first.
            const auto shown = std::find(pictures.begin(), pictures.end(), cell->objectRef->sprite());
            ASSERT_NE(shown, pictures.end());
            EXPECT_EQ(cell->hasTreeTrunk,
                      shown - pictures.begin() >= cell->cropData->growthIndexToHopBackToOnProduce);
        }
    }
    // The grid has 48 cells and the owned block 6 x 4 = 24, which leaves 24 forest cells around
    // it.
    EXPECT_EQ(locked, 8 * 6 - 6 * 4);
    EXPECT_EQ(static_cast<int>(m.plantsInForest.size()), locked) << "no menu tree among them";
    // The transform and position lists run alongside plantsInForest, so adding or removing a tree
    // has to change the three together.
    EXPECT_EQ(m.tran_plantsInForest.size(), m.plantsInForest.size());
    EXPECT_EQ(m.pos_plantsInForest.size(), m.plantsInForest.size());
    EXPECT_TRUE(m.allPlants.empty());
}

// Checks which half of the six kinds a roll selects. Up to the threshold, inclusive, the pick
// comes from kinds 0 to 2, above it from 3 to 5; from distance 28 on, the pick runs over all six.
TEST(Forest, KindsNearTheCentreColumnComeFromTwoGroups) {
    struct Case {
        float distance;
        float r;
        int index;  // the scripted pick within the chosen range
        int expected;
    };
    // Fits 0.5 + 0.2 * (1 - d / 28): at 27 that is 0.5 + 0.2 / 28, about 0.50714, and at 20 it is
    // about 0.557. At distance 10 the threshold is still the full 0.7. The cases use nextafter to
    // step to the very next float, so they pin the comparison as inclusive.
    const float atTwentySeven = 0.50714284f;
    const Case cases[] = {
        {0.0f, 0.7f, 2, 2},
        {10.0f, 0.7f, 0, 0},
        {10.0f, std::nextafter(0.7f, 1.0f), 3, 3},
        {27.0f, atTwentySeven, 1, 1},
        {27.0f, std::nextafter(atTwentySeven, 1.0f), 5, 5},
        {20.0f, 0.6f, 4, 4},  // the threshold there is about 0.557
        {28.0f, 0.0f, 5, 5},  // uniform over all kinds: a near pick may be a far kind
        {60.0f, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        HarvestFarm h;
        engine::ScriptedRandom random(1);
        random.PushFloat(c.r).PushInt(c.index);
        // Installed after the farm is built, because the start-up forest draws random kinds too
        // and would use up the scripted values.
        engine::ScopedRandomSource scoped(random);
        // A scripted pick outside the range the distance allows throws.
        const PlantData* kind = nullptr;
        ASSERT_NO_THROW(kind = h.m().HandleForestTreeType(c.distance)) << c.distance << " " << c.r;
        EXPECT_EQ(kind, h.m().forestPlants[static_cast<std::size_t>(c.expected)]) << c.distance << " " << c.r;
    }
    // The two groups as ranges: a near pick of 3 at distance 10 is out of range.
    HarvestFarm h;
    engine::ScriptedRandom random(1);
    random.PushFloat(0.7f).PushInt(3);
    engine::ScopedRandomSource scoped(random);
    // The roll of 0.7 selects the near group, which ends at index 2, so the scripted 3 is refused.
    // This shows that the passing cases above really prove the range and not just the index.
    EXPECT_THROW(h.m().HandleForestTreeType(10.0f), std::out_of_range);
}

TEST(Forest, TooFewKindsIsAClearError) {
    HarvestFarm h;
    // Picks can reach index 5, so six kinds are the minimum. With five the call must throw before
    // it indexes the list.
    h.m().forestPlants.resize(5);
    EXPECT_THROW(h.m().HandleForestTreeType(3.0f), std::runtime_error);
}

TEST(Forest, TheMenuForestTakesEverySecondPaintedCellAndStaysOutOfTheLists) {
    // On the main menu: the scene's menu object shows and nothing has started.
    HarvestFarm h({.startFarm = false});
    Manager& m = h.m();
    ASSERT_TRUE(m.mainMenu->activeInHierarchy());
    engine::Tilemap& menu = *m.mainMenuTilemap;
    // Removes the cells the scene painted, so that the pairing below depends only on the seven
    // listed here.
    menu.ClearAllTiles();
    const std::shared_ptr<engine::TileBase> tile = m.forestTile;
    // Columns -3, -2, 0 with cells at these rows; scanned column by column, bottom up.
    const std::vector<Vec3i> painted = {{-3, 1, 0}, {-3, 4, 0}, {-2, -2, 0}, {-2, 0, 0},
                                        {-2, 5, 0}, {0, 2, 0},  {0, 3, 0}};
    for (const Vec3i c : painted) menu.SetTile(c, tile);
    const std::size_t forestBefore = m.plantsInForest.size();

    m.SetupMenuForest(0.02f);
    // Seven cells in scan order give trees at the second, fourth and sixth: (-3, 4), (-2, 0) and
    // (0, 2). The count runs on across columns instead of restarting in each, and the unpaired
    // seventh cell gets no tree.
    ASSERT_EQ(m.menuTreeData.size(), 3u);
    const std::vector<Vec2i> expected = {{-3, 4}, {-2, 0}, {0, 2}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& record = m.menuTreeData[i];
        EXPECT_EQ(record->tilePos, expected[i]);
        EXPECT_TRUE(record->valuesSet && record->locked);
        ASSERT_NE(record->cropData, nullptr);
        EXPECT_TRUE(record->isPlanted);
        EXPECT_EQ(record->objectTrans->parent(), m.menuTreeHolder.Get());
        // A cell's centre lies half a unit from its corner, so the tree for (-3, 4) stands near
        // (-2.5, 4.5), up to 0.1 off on each axis.
        const Vec3 at = record->objectTrans->position();
        EXPECT_LE(std::abs(at.x - (expected[i].x + 0.5f)), 0.1f) << "at the cell's centre, within its jitter";
        EXPECT_LE(std::abs(at.y - (expected[i].y + 0.5f)), 0.1f);
        EXPECT_FALSE(Listed(m.plantsInForest, record->objectRef.Get()));
    }
    // The middle record's column; rows: highest 5, first painted 1 -> 3.
    EXPECT_EQ(m.treeMenuCenter, Vec3(-2.0f, 3.0f, 0.0f));
    EXPECT_TRUE(m.menuForestSetup);
    EXPECT_EQ(m.plantsInForest.size(), forestBefore);
    EXPECT_TRUE(m.allPlants.empty());
}

// Here the default start runs, so the menu forest is already set up when the test begins. Four
// painted cells at every second one give two trees, and these must stay out of the farm's forest
// list.
TEST(Forest, TheMenuStartPlantsTheMenuForestThenStartsTheFarmWithTheMenuHidden) {
    HarvestFarm h;
    Manager& m = h.m();
    EXPECT_FALSE(m.mainMenu->activeSelf());
    EXPECT_TRUE(m.menuForestSetup);
    ASSERT_EQ(m.menuTreeData.size(), 2u) << "the tiny menu forest paints four cells";
    for (const auto& record : m.menuTreeData) EXPECT_FALSE(Listed(m.plantsInForest, record->objectRef.Get()));
    EXPECT_EQ(m.treeMenuCenter, Vec3(-9.0f, 0.0f, 0.0f));
}

TEST(Forest, AMenuTilemapWithoutTwoPaintedCellsIsLoggedNotIndexed) {
    HarvestFarm h({.startFarm = false});
    Manager& m = h.m();
    m.mainMenuTilemap->ClearAllTiles();
    // One cell never reaches a second, so there would be no record to take the centre from. The
    // call logs an error and leaves menuForestSetup false.
    m.mainMenuTilemap->SetTile(Vec3i(0, 0, 0), m.forestTile);
    engine::LogCapture log;
    m.SetupMenuForest(0.02f);
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "fewer than two painted cells"));
    EXPECT_FALSE(m.menuForestSetup);
    EXPECT_TRUE(m.menuTreeData.empty());
}

// The price is 5 plus one for each full fifteen cells bought, held between 5 and 100. 1424 / 15
// gives 94, so 99; 1425 / 15 gives 95, so 100. A count of -80 would come to 0 without the lower
// limit.
TEST(LandPrice, RisesByOneEveryFifteenCellsUpToAHundred) {
    struct Case {
        int bought;
        int price;
    };
    const Case cases[] = {{0, 5},      {14, 5},        {15, 6},  {1424, 99},
                          {1425, 100}, {1000000, 100}, {-80, 5}, {-1, 5}};
    HarvestFarm h;
    for (const Case c : cases) {
        h.m().purchasedTileAmount = c.bought;
        EXPECT_EQ(h.m().GetLandPurchasePrice(), c.price) << c.bought;
    }
}

TEST(LandFrontier, ForestTouchingOwnedLandOrWaterIsBuyable) {
    LandFarm f;
    SpyManager& m = f.m();
    // The start's scan: the ring around the owned land, not its corners (forest and the grid's
    // edge only).
    EXPECT_TRUE(m.checkedPurchasable);
    // A corner touches only two ring cells, which are forest, and the outside of the grid.
    // Diagonal contact with owned land does not count.
    for (const Vec2i c : {Vec2i(0, 0), Vec2i(7, 0), Vec2i(0, 5), Vec2i(7, 5)})
        EXPECT_FALSE(f.h.farm.Cell(c.x, c.y)->purchasable) << c.x << "," << c.y;
    // One cell from each side of the ring, so a neighbour check missing in any of the four
    // directions shows up.
    for (const Vec2i c : {Vec2i(1, 0), Vec2i(0, 1), Vec2i(7, 4), Vec2i(6, 5)})
        EXPECT_TRUE(f.h.farm.Cell(c.x, c.y)->purchasable) << c.x << "," << c.y;
    EXPECT_FALSE(f.h.farm.Cell(3, 3)->purchasable) << "owned land is not forest";
    EXPECT_EQ(m.debugTilemap->GetTile(Vec3i(3, 3, 0)), m.farm_Unwatered.get());

    // A pond beside a corner makes it buyable.
    SaveManager& save = *SaveManager::instance;
    // Only the tilemap changes here, not the cell's record, so the corner becomes buyable only if
    // the scan reads water from the tiles.
    m.farmTilemap->SetTile(Vec3i(7, 1, 0), save.pondTile);
    m.CheckPurchasableLand();
    EXPECT_TRUE(f.h.farm.Cell(7, 0)->purchasable);

    // The scan never clears the flag.
    f.h.farm.Cell(0, 0)->purchasable = true;
    m.CheckPurchasableLand();
    // The scan only raises the flag. Clearing it is the purchase's job, so a cell marked earlier
    // stays marked even when its neighbours do not justify it.
    EXPECT_TRUE(f.h.farm.Cell(0, 0)->purchasable);
}

TEST(PurchaseLand, BuyingACellClearsItsTreeAndWidensTheFrontier) {
    LandFarm f;
    SpyManager& m = f.m();
    m.SetGoldCurrency(100);
    const auto cell = f.Hover(1, 0);
    ASSERT_TRUE(cell->locked && cell->purchasable);
    ASSERT_NE(cell->cropData, nullptr);
    // Kept as a raw pointer because the purchase empties the cell's reference. It may be used only
    // until the frames are stepped below, when the tree object goes.
    const engine::SpriteRenderer* tree = cell->objectRef.Get();
    const std::size_t forestTrees = m.plantsInForest.size();
    // Leaves a building half placed, so the test can show that buying land cancels the placement.
    m.buildingToPlace = m.pergolaData;
    m.placingPergola = true;
    m.overPurchasable = true;
    // Drops the calls recorded during start-up, so the later comparison sees only what the
    // purchase itself triggers.
    m.hooks.clear();
    // Guards the last check of the test: the corner must start out not buyable, or its flag would
    // prove nothing about the purchase.
    ASSERT_FALSE(f.h.farm.Cell(0, 0)->purchasable);
    engine::LogCapture log;

    m.PurchaseLand(true);
    // No cells were bought before, so the price is 5 and 100 becomes 95.
    EXPECT_EQ(m.GoldCurrency(), 95);
    EXPECT_TRUE(m.goldSpend);
    EXPECT_EQ(m.purchasedTileAmount, 1);
    EXPECT_FALSE(cell->locked || cell->purchasable || m.overPurchasable);
    EXPECT_EQ(f.FarmTile(1, 0), m.farm_Empty.get());
    EXPECT_EQ(m.buildingToPlace, nullptr);
    EXPECT_FALSE(m.placingPergola);
    EXPECT_EQ(f.h.journal->Count(AchievementStat::tilesExpanded), 1);
    EXPECT_EQ(m.hooks, std::vector<std::string>{"CheckTile"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "PurchaseLand() : Successfully Purchased Land"));
    // The tree is cleared from the cell and the forest lists; its wood drops.
    EXPECT_EQ(cell->cropData, nullptr);
    EXPECT_FALSE(Listed(m.plantsInForest, tree));
    EXPECT_EQ(m.plantsInForest.size(), forestTrees - 1);
    // Two seconds of game time, for the felled tree to drop its wood.
    f.h.farm.world().StepFrames(100, 0.02);
    // The start picks tree kinds at random, so either wood may drop; the sum accepts both.
    EXPECT_GE(f.h.Dropped("wood") + f.h.Dropped("birch_wood"), 1);
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Error, ""));
    // The bought cell's forest neighbour is buyable now.
    EXPECT_TRUE(f.h.farm.Cell(0, 0)->purchasable);
}

// The first cell costs 5, so 4 gold is one short. The price has to be checked before anything is
// touched: gold, count, lock, tree, tile and statistic must all stay as they were.
TEST(PurchaseLand, ShortOfGoldChangesNothing) {
    LandFarm f;
    SpyManager& m = f.m();
    m.SetGoldCurrency(4);
    const auto cell = f.Hover(1, 0);
    engine::LogCapture log;
    m.PurchaseLand(true);
    EXPECT_EQ(m.GoldCurrency(), 4);
    EXPECT_EQ(m.purchasedTileAmount, 0);
    EXPECT_TRUE(cell->locked && cell->purchasable);
    EXPECT_NE(cell->cropData, nullptr);
    EXPECT_EQ(f.FarmTile(1, 0), m.forestTile.get());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "PurchaseLand() : Currency too low"));
    EXPECT_EQ(f.h.journal->Count(AchievementStat::tilesExpanded), 0);
}

// An open side bar that is not pinned blocks the purchase. A press closes it, and without a press
// nothing happens at all. Pinned, it does not block, and the cell is bought even with mouseDown
// false.
TEST(PurchaseLand, AnOpenUnpinnedSideBarClosesOnPressAndBuysNothing) {
    struct Case {
        bool pinned;
        bool mouseDown;
        std::vector<std::string> hooks;
        bool bought;
    };
    const Case cases[] = {
        {false, true, {"CloseOtherMenus:", "CheckMenu"}, false},
        {false, false, {}, false},
        {true, false, {"CheckTile"}, true},
    };
    for (const Case& c : cases) {
        LandFarm f;
        SpyManager& m = f.m();
        m.SetGoldCurrency(100);
        const auto cell = f.Hover(1, 0);
        m.sideBarOpen = true;
        m.sb_locked = c.pinned;
        m.hooks.clear();
        m.PurchaseLand(c.mouseDown);
        EXPECT_EQ(m.hooks, c.hooks) << c.pinned << c.mouseDown;
        EXPECT_EQ(m.GoldCurrency(), c.bought ? 95 : 100);
        EXPECT_EQ(cell->locked, !c.bought);
    }
}

TEST(PurchaseLand, NothingHoveredChargesNothing) {
    LandFarm f;
    SpyManager& m = f.m();
    m.SetGoldCurrency(100);
    // Enough gold is at hand, so only the missing hover can stop the purchase, and it must do so
    // before the charge.
    m.hoveredData = nullptr;
    m.PurchaseLand(true);
    EXPECT_EQ(m.GoldCurrency(), 100);
    EXPECT_EQ(m.purchasedTileAmount, 0);
}

TEST(PurchaseLand, TheRecordComesFromTheHoveredTreesHolder) {
    LandFarm f;
    SpyManager& m = f.m();
    m.SetGoldCurrency(100);
    const auto cell = f.h.farm.Cell(1, 0);
    // A stale hover record of the same cell: the tree's own record is the one bought.
    auto stale = std::make_shared<Tile>(*cell);
    m.hoveredData = stale;
    m.PurchaseLand(true);
    EXPECT_FALSE(cell->locked);
    EXPECT_EQ(cell->cropData, nullptr);
}

TEST(PurchaseLand, ChargesThePriceOfTheCountSoFar) {
    struct Case {
        int bought;
        int goldAfter;
        int boughtAfter;
    };
    // A count below zero (a hand-edited save) buys at the first price and never adds gold.
    for (const Case c : {Case{0, 95, 1}, Case{14, 95, 15}, Case{15, 94, 16}, Case{-80, 95, 1}}) {
        LandFarm f;
        SpyManager& m = f.m();
        m.SetGoldCurrency(100);
        m.purchasedTileAmount = c.bought;
        f.Hover(1, 0);
        m.PurchaseLand(true);
        EXPECT_EQ(m.GoldCurrency(), c.goldAfter) << c.bought;
        EXPECT_EQ(m.purchasedTileAmount, c.boughtAfter) << c.bought;
    }
}

TEST(PurchaseLand, ARegrowingOrProducingTreeIsClearedToo) {
    struct Case {
        int regrowths;
        bool producer;
    };
    for (const Case c : {Case{2, false}, Case{0, true}}) {
        LandFarm f;
        SpyManager& m = f.m();
        m.SetGoldCurrency(100);
        const auto cell = f.Hover(1, 0);
        // A local copy, so that the changed fields do not reach the plant data shared with other
        // trees and tests. The cell points at it until the purchase clears cropData, so it must
        // outlive that call.
        PlantData tree = *cell->cropData;
        tree.regrowthStages = c.regrowths;
        tree.producer = c.producer;
        tree.produceAmount = 3;
        cell->cropData = &tree;
        cell->regrowthsLeft = c.regrowths;
        const engine::SpriteRenderer* object = cell->objectRef.Get();
        // The Ref turns false once the object is destroyed, which a raw pointer cannot show. It is
        // taken now because the purchase clears the cell's own reference.
        const engine::Ref<engine::SceneObject> treeObject(object->object());
        m.PurchaseLand(true);
        EXPECT_EQ(cell->cropData, nullptr) << c.regrowths << c.producer;
        EXPECT_FALSE(Listed(m.plantsInForest, object));
        f.h.farm.world().StepFrames(100, 0.02);
        EXPECT_FALSE(treeObject) << "the tree object goes";
        EXPECT_GE(f.h.Drops().size(), 1u);
    }
}

// The axe toggles, while the sickle and both modes always end up off. The tutorial hook fires only
// when the axe goes on with the tutorial not yet done: the second case, switching off, records
// nothing. The mode checks run only in the case that started in build mode.
TEST(AxeTool, TogglesTheAxeTurnsTheSickleAndTheModesOff) {
    struct Case {
        bool axe;
        bool sickle;
        bool buildMode;
        bool tutorialDone;
        bool axeAfter;
        std::vector<std::string> hooks;
    };
    const Case cases[] = {
        {false, true, false, false, true, {"AxeTutorial"}},
        {true, false, false, false, false, {}},
        {false, false, false, true, true, {}},
        {false, false, true, true, true, {"CheckBuildMode", "CheckDestructionMode"}},
    };
    for (const Case& c : cases) {
        HarvestFarm h;
        SpyManager& m = h.m();
        m.axeTool = c.axe;
        m.sickleTool = c.sickle;
        m.buildMode = c.buildMode;
        m.tutorial_axeExpandDone = c.tutorialDone;
        m.hooks.clear();
        m.Enable_AxeTool();
        EXPECT_FALSE(m.sickleTool);
        EXPECT_EQ(m.axeTool, c.axeAfter);
        EXPECT_FALSE(m.buildMode || m.destructionMode);
        EXPECT_EQ(m.hooks, c.hooks) << c.axe << c.sickle << c.buildMode << c.tutorialDone;
    }
    // Pressed twice: off again. The off switch turns both tools off.
    HarvestFarm h;
    h.m().tutorial_axeExpandDone = true;
    h.m().Enable_AxeTool();
    h.m().Enable_AxeTool();
    EXPECT_FALSE(h.m().axeTool);
    // Set by hand, since Enable_AxeTool turns the sickle off and so cannot produce this state.
    h.m().axeTool = h.m().sickleTool = true;
    h.m().DisableAxeNSickle();
    EXPECT_FALSE(h.m().axeTool || h.m().sickleTool);
}

TEST(ToolButtons, TheSceneButtonsCallTheirTools) {
    HarvestFarm h;
    SpyManager& m = h.m();
    // Marks both tutorials as done, so that the presses exercise only the tool switches.
    m.tutorial_axeExpandDone = m.tutorial_sickleHarvestDone = true;
    engine::SceneObject* canvas = h.farm.scene().FindRoot("Canvas");
    // Invokes the button's click event directly, so the scene's wiring is tested without pointer
    // input. A failed ASSERT_NE leaves only this lambda; the test itself carries on.
    const auto press = [&](const char* name) {
        // The tool buttons stand in the HUD's fade group, in the tool group on its bottom strip.
        engine::Transform* t = canvas->transform().Find(std::string("HUD/ToolBar/AllToolHolder/") + name);
        ASSERT_NE(t, nullptr) << name;
        t->object().GetComponent<engine::Button>()->onClick.Invoke();
    };
    press("AxeButton");
    EXPECT_TRUE(m.axeTool);
    press("SickleButton");
    EXPECT_TRUE(m.sickleTool);
    // The two tools exclude each other: pressing the sickle has to drop the axe that the press
    // before turned on.
    EXPECT_FALSE(m.axeTool);
    press("ToolsOffButton");
    EXPECT_FALSE(m.axeTool || m.sickleTool);
}

TEST(SeedRefusals, ShowTheirMessages) {
    struct Case {
        void (Manager::*popup)();
        const char* text;
    };
    for (const Case c : {Case{&Manager::Popup_CantPlaceTree, "A tree can't be planted here."},
                         Case{&Manager::Popup_CantPlaceSeed, "Seeds can't be planted here."}}) {
        // A new farm for each message, so that the card at index 0 is the one this call spawned.
        HarvestFarm h;
        (h.m().*c.popup)();
        h.farm.Step(10);  // the card's text binding writes its text shortly after it starts
        const PopupController::Popup* card = PopupController::instance()->spawnedPopups[0].Get();
        ASSERT_NE(card, nullptr);
        // These cards carry text only and refer to no item.
        EXPECT_EQ(card->itemRef, nullptr);
        const engine::Transform* title = card->popupOb->transform().Find("Title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->object().GetComponent<engine::RichText>()->text(), c.text);
    }
}

// Each axis adds or subtracts a drawn offset, then clamps to the map. A sign roll of 0.5 or more
// adds, a lower one subtracts: from (3, 3), offsets 2 and 1 with rolls 0.49 and 0 give (1, 2).
// From (5, 3) the far case reaches 9 and -1, clamped to 7 and 0. Close targets keep the starting
// z.
TEST(WanderTargets, StayInsideTheDebugMapsBounds) {
    // The tiny farm's debug map covers cells 0..7 x 0..5.
    struct Case {
        bool close;
        Vec3i from;
        int dx;
        int dy;
        float signX;
        float signY;
        Vec3i expected;
    };
    const Case cases[] = {
        {true, {3, 3, 7}, 1, 2, 0.5f, 0.5f, {4, 5, 7}},  {true, {3, 3, 7}, 2, 1, 0.49f, 0.0f, {1, 2, 7}},
        {true, {0, 0, 2}, 2, 2, 0.0f, 0.0f, {0, 0, 2}},   // clamped at the lower edges
        {true, {7, 5, 0}, 2, 2, 1.0f, 1.0f, {7, 5, 0}},   // the upper bound less one
        {false, {0, 0, 9}, 4, 2, 0.9f, 0.9f, {4, 2, 0}},  // far: z 0
        {false, {5, 3, 0}, 4, 4, 0.9f, 0.1f, {7, 0, 0}},
    };
    for (const Case& c : cases) {
        HarvestFarm h;
        engine::ScriptedRandom random(1);
        // The x values are pushed before the y values, for offsets and signs alike, so the code
        // must draw them in that order.
        random.PushInt(c.dx).PushInt(c.dy).PushFloat(c.signX).PushFloat(c.signY);
        engine::ScopedRandomSource scoped(random);
        EXPECT_EQ(h.m().GetRandomPointInFarmArea(c.close, c.from), c.expected)
            << c.close << " from " << c.from.x << "," << c.from.y;
    }
    // The offsets' ranges include both ends, and no more.
    for (const auto& [close, bad] :
         {std::pair{true, 3}, std::pair{true, 0}, std::pair{false, 1}, std::pair{false, 5}}) {
        HarvestFarm h;
        engine::ScriptedRandom random(1);
        // Close offsets run from 1 to 2 and far ones from 2 to 4, so these values lie just
        // outside. A single int is enough, because the first draw already throws.
        random.PushInt(bad);
        engine::ScopedRandomSource scoped(random);
        EXPECT_THROW(h.m().GetRandomPointInFarmArea(close, Vec3i(3, 3, 0)), std::out_of_range)
            << close << bad;
    }
}

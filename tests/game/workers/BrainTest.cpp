// The worker brain: the table and its order after each decision, the candidate cells of the
// grid scan, the production buildings it knows, focus, and one worker's trial.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/TestWorld.h"
#include "game/production/Beehive.h"
#include "tests/game/workers/BrainFarm.h"

using engine::LogLevel;
using Tasks = Manager::PossibleTasks;
using Rows = BrainFarm::Rows;

// A current bias is worked out by the decision, not at creation, so the rows read 0 until
// Brain_Decide runs. With no candidates on the farm a row then shows its bare base, and the sort
// puts the highest first. Carry is the exception: its base is 75, yet it shows 0 here because a
// decision with nothing to carry leaves its bias untouched.
TEST(BrainTable, TheFirstDecisionWithNothingToDoOrdersTheRowsByTheirBases) {
    BrainFarm b;
    b.Blank();
    // The capture opens before the first Brain_Create so that both calls are counted; the second
    // call must find the table and leave it alone.
    engine::LogCapture log;
    b.m().Brain_Create();
    b.m().Brain_Create();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the table is built once";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Dictionary Created"));
    EXPECT_EQ(b.TableRows(), (Rows{{Tasks::HarvestMark, 0}, {Tasks::Carry, 0}, {Tasks::Water, 0}, {Tasks::Plant, 0},
                                   {Tasks::Harvest, 0}, {Tasks::Weed, 0}, {Tasks::Pluck, 0}, {Tasks::Interact, 0}}));
    EXPECT_TRUE(b.m().Brain_Decide());
    EXPECT_EQ(b.TableRows(), (Rows{{Tasks::Interact, 95}, {Tasks::HarvestMark, 87}, {Tasks::Water, 62}, {Tasks::Plant, 50},
                                   {Tasks::Harvest, 37}, {Tasks::Weed, 25}, {Tasks::Carry, 0}, {Tasks::Pluck, 0}}))
        << "Carry stays ahead of Pluck: the sort keeps the order of equal rows";
    // Supply is kept outside the sorted rows. Its 100 stands above the highest base, 95.
    EXPECT_EQ(b.m().supplyTask->bias_current, 100);
}

// Each candidate adds one to its row's base, so five marks give HarvestMark 87 + 5 = 92 and thirty
// dry crops give Water 62 + 30 = 92. Who leads in that tie depends on the order the table already
// had, which is what the two cases vary.
TEST(BrainTable, EqualBiasesKeepTheOrderTheLastDecisionGave) {
    struct Case {
        int dryBefore;  // dry crops of a first decision (with five marks), then 30 at the second
        Tasks ahead;
    };
    // With 30 dry crops both decisions tie and HarvestMark keeps the lead it had when the table
    // was built. With 31 the first decision gives Water 93 against 92, and Water must hold that
    // lead when the second decision brings it back to 92.
    for (const Case c : {Case{30, Tasks::HarvestMark}, Case{31, Tasks::Water}}) {
        BrainFarm b;
        b.Blank();
        for (int i = 0; i < 5; ++i) b.Marked(7, i);
        // Six crops fill a column, so even the 31st, at (5, 0), stays clear of the marks in column
        // 7.
        for (int i = 0; i < c.dryBefore; ++i) b.DryCrop(i / 6, i % 6);
        b.m().Brain_Create();
        b.m().Brain_Decide();
        b.Cell(0, 0)->isWatered = c.dryBefore == 31;  // back to 30 dry
        b.m().Brain_Decide();
        const Rows rows = b.TableRows();
        // Row 0 belongs to Interact with its base of 95, so the tied pair sits in rows 1 and 2.
        EXPECT_EQ(rows[1], std::make_pair(c.ahead, 92)) << c.dryBefore;
        EXPECT_EQ(rows[2], std::make_pair(c.ahead == Tasks::Water ? Tasks::HarvestMark : Tasks::Water, 92)) << c.dryBefore;
    }
}

// Three dropped items lift Carry from its base of 75 to 78. An empty list then skips the row
// instead of resetting it to 75, so its place in the order still reflects the earlier load.
TEST(BrainTable, CarryKeepsItsLastBiasWhileNothingWaitsToBeCarried) {
    BrainFarm b;
    b.Blank();
    for (int i = 0; i < 3; ++i) b.Drop("wheat", 2.5f, 2.5f);
    b.m().Brain_Create();
    b.m().Brain_Decide();
    EXPECT_EQ(b.m().FindTaskRow(Tasks::Carry)->bias_current, 78);
    b.m().itemsToCarry.clear();
    b.m().Brain_Decide();
    EXPECT_EQ(b.m().FindTaskRow(Tasks::Carry)->bias_current, 78);
}

// A decision counts the buildings listed by earlier decisions, then adds new ones. Interact
// therefore reads 95 when both are first listed, 97 once both count, and 96 after the pot is gone.
TEST(BrainTable, ABuildingCountsForInteractFromItsSecondDecisionAndStaysListedWhenGone) {
    BrainFarm b;
    b.Blank();
    RequestingPot& pot = b.AddBuilding<RequestingPot>(b.m().cookingPot, 1, 3, "CookingPot");
    pot.filled = true;
    Beehive& hive = b.AddBuilding<Beehive>(nullptr, 6, 3);
    hive.filled = true;  // a new hive is judged by its waiting honey instead
    const Manager& m = b.m();
    b.m().Brain_Create();

    b.m().Brain_Decide();
    ASSERT_EQ(m.Brain_HO().size(), 2u);
    EXPECT_EQ(m.Brain_HO()[0].objectRef.Get(), &pot.object());
    EXPECT_EQ(m.Brain_HO()[0].scriptToAccess, &engine::ComponentTypeOf<CookingPot>());
    EXPECT_TRUE(m.Brain_HO()[0].availableForHarvest) << "listed as available at once";
    EXPECT_EQ(m.Brain_HO()[1].scriptToAccess, &engine::ComponentTypeOf<Beehive>());
    EXPECT_FALSE(m.Brain_HO()[1].availableForHarvest) << "no honey waits";
    EXPECT_EQ(b.m().FindTaskRow(Tasks::Interact)->bias_current, 95);

    // From its second decision on, the hive is judged by its filled flag like the pot, so both add
    // one: 95 + 2 = 97.
    b.m().Brain_Decide();
    EXPECT_TRUE(m.Brain_HO()[1].availableForHarvest);
    EXPECT_EQ(b.m().FindTaskRow(Tasks::Interact)->bias_current, 97);

    // The frame after Destroy lets the removal take effect before the next decision looks at the
    // entry. Its slot stays and only turns unavailable, so the hive keeps index 1.
    b.scene().Destroy(pot.object());
    b.Step();
    b.m().Brain_Decide();
    ASSERT_EQ(m.Brain_HO().size(), 2u) << "entries never leave";
    EXPECT_FALSE(m.Brain_HO()[0].availableForHarvest);
    EXPECT_EQ(b.m().FindTaskRow(Tasks::Interact)->bias_current, 96);
}

// Bases move, rows do not. In creation order each row takes the base of the row above it, and the
// first takes the last one's: HarvestMark gets Interact's 95, Carry gets HarvestMark's 87, and
// Interact ends with Pluck's 0.
TEST(BrainTable, OneRotationMovesEveryBaseOneRowDownTheTable) {
    BrainFarm b;
    b.guy().SetTask({3, 3}, TasksToAccomplish::Wander, 1.0e9f);  // busy: no decision reorders the rows
    b.m().Brain_Create();
    // The timer starts just short of its limit so that a single pass crosses it; afterwards it
    // restarts from exactly zero.
    b.m().brain_Timer = 14.99f;
    // Naming Manager:: in the call runs the base version directly, past any override in the farm's
    // own manager.
    b.m().Manager::Update_LittleGuyTaskAssigner();
    EXPECT_EQ(b.m().brain_Timer, 0.0f);
    const std::pair<Tasks, int> expected[] = {{Tasks::HarvestMark, 95}, {Tasks::Carry, 87}, {Tasks::Water, 75},
                                              {Tasks::Plant, 62},       {Tasks::Harvest, 50}, {Tasks::Weed, 37},
                                              {Tasks::Pluck, 25},       {Tasks::Interact, 0}};
    for (const auto& [task, base] : expected) EXPECT_EQ(b.Base(task), base) << static_cast<int>(task);
}

// Both workers are busy for the first pass and both idle for the second. The count must go from 0
// to 1, not to 2: one decision serves every idle worker of that pass.
TEST(BrainTable, ADecisionIsMadeOncePerPassAndOnlyWithAnIdleWorker) {
    BrainFarm b;
    LittleGuy& other = b.AddWorker(2, 3);
    b.guy().SetTask({3, 3}, TasksToAccomplish::Wander, 1.0e9f);
    other.SetTask({2, 3}, TasksToAccomplish::Wander, 1.0e9f);
    b.m().Manager::Update_LittleGuyTaskAssigner();
    EXPECT_EQ(b.m().decisions, 0);
    b.guy().ForceCompleteTask();
    other.ForceCompleteTask();
    b.m().Manager::Update_LittleGuyTaskAssigner();
    EXPECT_EQ(b.m().decisions, 1);
}

TEST(BrainTileTests, EachListTakesTheCellsOfItsKind) {
    engine::TestWorld world;
    // A seed that has been placed but not planted is told by its object, so the tiles need a live
    // sprite to refer to.
    engine::SpriteRenderer& sprite = world.scene().CreateObject("Seed").AddComponent<engine::SpriteRenderer>();
    PlantData crop, wildflower, tree, producer, producerTree;
    wildflower.pollenType = PollenType::Wildflower;
    tree.pollenType = producerTree.pollenType = PollenType::Tree;
    producer.producer = producerTree.producer = true;
    BuildingData tapRecord, fenceRecord;
    tapRecord.specialBuildingType = SpecialBuildingType::TreeTap;
    // The two references differ only in the special type of their record. Both records are locals
    // that outlive the tiles using them.
    const auto tap = Manager::MakeBuildingRefInTile(&tapRecord);
    const auto fence = Manager::MakeBuildingRefInTile(&fenceRecord);

    using Tile = Manager::FarmTileData;
    // Builds a set-up step for a fully grown plant. The plant is captured by reference, so it must
    // outlive the table. isProducable stays false, which is why a producer set up this way alone
    // counts as recharging.
    const auto grown = [](const PlantData& plant) {
        return [&plant](Tile& t) {
            t.isDirt = t.isPlanted = t.isHarvestable = true;
            t.cropData = &plant;
        };
    };
    struct Case {
        const char* name;
        std::function<void(Tile&)> setUp;
        // marked, waterable, sowable, harvestable, weedable, pluckable
        std::array<bool, 6> lists;
    };
    // A claimed or locked cell is in no list, and a kept decoration is not harvested. Lists can
    // overlap: a placed seed is both waterable and sowable, and a ready producer both harvestable
    // and pluckable. A wildflower, or a grown tree under a tap, is harvested only when marked, or
    // for a producing tree when it is ready. An occupied cell is watered under a tap but not under
    // a fence.
    const Case cases[] = {
        {"a placed seed", [&](Tile& t) { t.isDirt = true, t.cropData = &crop, t.objectRef = sprite; }, {0, 1, 1, 0, 0, 0}},
        {"a seed on a locked cell", [&](Tile& t) { t.locked = true, t.cropData = &crop, t.objectRef = sprite; }, {0, 0, 0, 0, 0, 0}},
        {"a dry crop", [&](Tile& t) { t.isDirt = t.isPlanted = true, t.cropData = &crop; }, {0, 1, 0, 0, 0, 0}},
        {"a watered crop", [&](Tile& t) { t.isDirt = t.isPlanted = t.isWatered = true, t.cropData = &crop; }, {0, 0, 0, 0, 0, 0}},
        {"a sprinkled crop", [&](Tile& t) { t.isDirt = t.isPlanted = t.isSprinkled = true, t.cropData = &crop; }, {0, 0, 0, 0, 0, 0}},
        {"a detailed crop", [&](Tile& t) { t.isDirt = t.isPlanted = t.isDetailed = true, t.cropData = &crop; }, {0, 0, 0, 0, 0, 0}},
        {"a crop under a fence", [&](Tile& t) { t.isDirt = t.isPlanted = t.isOccupied = true, t.cropData = &crop, t.buildingData = fence; },
         {0, 0, 0, 0, 0, 0}},
        {"a growing tree under a tap", [&](Tile& t) { t.isDirt = t.isPlanted = t.isOccupied = true, t.cropData = &tree, t.buildingData = tap; },
         {0, 1, 0, 0, 0, 0}},
        {"a claimed dry crop", [&](Tile& t) { t.isDirt = t.isPlanted = t.currentlyTargeted = true, t.cropData = &crop; }, {0, 0, 0, 0, 0, 0}},
        {"a ripe crop", grown(crop), {0, 0, 0, 1, 0, 0}},
        {"a ripe crop kept as a decoration", [&](Tile& t) { grown(crop)(t), t.isMarkedDecoration = true; }, {0, 0, 0, 0, 0, 0}},
        {"a ripe wildflower", grown(wildflower), {0, 0, 0, 0, 0, 0}},
        {"a ripe wildflower marked", [&](Tile& t) { grown(wildflower)(t), t.isMarkedForHarvest = true; }, {1, 0, 0, 1, 0, 0}},
        {"a grown tree under a tap", [&](Tile& t) { grown(tree)(t), t.buildingData = tap; }, {0, 0, 0, 0, 0, 0}},
        {"a grown tree under a tap, marked", [&](Tile& t) { grown(tree)(t), t.buildingData = tap, t.isMarkedForHarvest = true; },
         {1, 0, 0, 1, 0, 0}},
        {"a producing tree under a tap, ready", [&](Tile& t) { grown(producerTree)(t), t.buildingData = tap, t.isProducable = true; },
         {0, 0, 0, 1, 0, 1}},
        {"a grown tree without a tap", grown(tree), {0, 0, 0, 1, 0, 0}},
        {"a producer ready", [&](Tile& t) { grown(producer)(t), t.isProducable = true; }, {0, 0, 0, 1, 0, 1}},
        {"a producer recharging", grown(producer), {0, 1, 0, 0, 0, 0}},
        {"a claimed producer", [&](Tile& t) { grown(producer)(t), t.isProducable = t.currentlyTargeted = true; }, {0, 0, 0, 0, 0, 0}},
        {"a mark on bare soil", [&](Tile& t) { t.isDirt = t.isMarkedForHarvest = true; }, {1, 0, 0, 0, 0, 0}},
        {"a claimed mark", [&](Tile& t) { t.isDirt = t.isMarkedForHarvest = t.currentlyTargeted = true; }, {0, 0, 0, 0, 0, 0}},
        {"a weed", [&](Tile& t) { t.isDirt = t.isWeed = true; }, {0, 0, 0, 0, 1, 0}},
        {"a weed on a locked cell", [&](Tile& t) { t.isDirt = t.isWeed = t.locked = true; }, {0, 0, 0, 0, 0, 0}},
        {"a weed off the soil", [&](Tile& t) { t.isWeed = true; }, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh tile for each case, so the flags not set by the case hold their defaults.
        Tile t;
        c.setUp(t);
        // The checks need no farm, only the tile. Their order here must match the order of the
        // lists column, because the arrays are compared place by place.
        const std::array<bool, 6> got = {Manager::IsMarkedCheck(t),      Manager::IsWaterableCheck(t),
                                         Manager::IsSowwableCheck(t),    Manager::IsHarvestableCheck(t),
                                         Manager::IsWeedableCheck(t),    Manager::IsPluckableCheck(t)};
        EXPECT_EQ(got, c.lists) << c.name;
    }
}

// The crops are made out of scan order on purpose, (4, 1) first, so the listed order can come only
// from the grid scan and not from the order of creation.
TEST(BrainTileTests, TheDecisionListsEveryCellOfEachKindColumnByColumn) {
    BrainFarm b;
    b.Blank();
    b.DryCrop(4, 1);
    b.DryCrop(1, 4);
    b.DryCrop(1, 2);
    b.Marked(5, 5);
    b.m().Brain_Create();
    b.m().Brain_Decide();
    ASSERT_EQ(b.m().brain_WaterableTiles.size(), 3u);
    EXPECT_EQ(b.m().brain_WaterableTiles[0], b.Cell(1, 2)) << "x outer, y inner";
    EXPECT_EQ(b.m().brain_WaterableTiles[1], b.Cell(1, 4));
    EXPECT_EQ(b.m().brain_WaterableTiles[2], b.Cell(4, 1));
    EXPECT_EQ(b.m().brain_MarkedTiles.size(), 1u);
    // Three dry crops give 62 + 3 = 65 and one mark gives 87 + 1 = 88, so the biases follow the
    // sizes of the lists.
    EXPECT_EQ(b.m().FindTaskRow(Tasks::Water)->bias_current, 65);
    EXPECT_EQ(b.m().FindTaskRow(Tasks::HarvestMark)->bias_current, 88);
}

// Water, Plant and Carry each need their own focus flag, while Harvest and Pluck share
// focus_Harvest. Weeding, marked harvests and buildings are open to every focus. Rain turns down
// only the worker focused on water; an unfocused one still takes the task.
TEST(BrainFocus, AFocusedWorkerTakesItsFocusTasksPlusMarksWeedsAndBuildings) {
    using Action = bool (Manager::*)(LittleGuy&, bool);
    struct Case {
        const char* name;
        Action action;
        bool LittleGuy::*flag;  // the focus set; none: not focused
        bool rain;
        bool taken;
    };
    // Harvest is overloaded, so the cast picks the version with the signature that the table
    // stores.
    const auto harvestAction = static_cast<Action>(&Manager::Harvest);
    const Case cases[] = {
        {"water, unfocused", &Manager::Water, nullptr, false, true},
        {"water, unfocused in rain", &Manager::Water, nullptr, true, true},
        {"water, focused on water", &Manager::Water, &LittleGuy::focus_Water, false, true},
        {"water, focused on water in rain", &Manager::Water, &LittleGuy::focus_Water, true, false},
        {"water, focused on carrying", &Manager::Water, &LittleGuy::focus_Carry, false, false},
        {"plant, focused on planting", &Manager::Plant, &LittleGuy::focus_Plant, false, true},
        {"plant, focused on harvesting", &Manager::Plant, &LittleGuy::focus_Harvest, false, false},
        {"harvest, focused on harvesting", harvestAction, &LittleGuy::focus_Harvest, false, true},
        {"harvest, focused on planting", harvestAction, &LittleGuy::focus_Plant, false, false},
        {"pluck, focused on harvesting", &Manager::Pluck, &LittleGuy::focus_Harvest, false, true},
        {"pluck, focused on water", &Manager::Pluck, &LittleGuy::focus_Water, false, false},
        {"carry, focused on carrying", &Manager::Carry, &LittleGuy::focus_Carry, false, true},
        {"carry, focused on water", &Manager::Carry, &LittleGuy::focus_Water, false, false},
        {"weed, focused on carrying", &Manager::Weed, &LittleGuy::focus_Carry, false, true},
        {"marked harvest, focused on carrying", &Manager::HarvestMark, &LittleGuy::focus_Carry, false, true},
        {"a building, focused on carrying", &Manager::Interact, &LittleGuy::focus_Carry, false, true},
    };
    for (const Case& c : cases) {
        BrainFarm b;
        b.Blank();
        // One candidate of every kind, listed as a decision would list it.
        auto cell = b.Cell(3, 2);
        // The same cell goes into every list, so whichever action runs has a candidate and a
        // refusal can come only from focus or rain. No decision is made here, since it would work
        // out these lists from the cell itself.
        for (auto* list : {&b.m().brain_WaterableTiles, &b.m().brain_PlantableTiles, &b.m().brain_HarvestableTiles,
                           &b.m().brain_PluckableTiles, &b.m().brain_WeedableTiles, &b.m().brain_MarkedTiles})
            list->push_back(cell);
        b.Drop("wheat", 2.5f, 2.5f);
        b.Harvestable(&engine::ComponentTypeOf<CookingPot>(), true).transform().SetPosition(engine::Vec3(1.5f, 3.5f, 0));
        // The building must be unclaimed, or Interact would have nothing to take.
        b.m().brain_HarvestableObjects.back().currentlyTargeted = false;
        b.m().rainy = c.rain;
        LittleGuy& g = b.guy();
        if (c.flag) g.*c.flag = true;
        EXPECT_EQ((b.m().*c.action)(g, Manager::isFocused(g)), c.taken) << c.name;
        EXPECT_EQ(g.doingTask, c.taken) << c.name;
        // Carry and Interact work on the dropped item and the pot, so the cell stays unclaimed
        // even when they succeed.
        EXPECT_EQ(cell->currentlyTargeted, c.taken && c.action != &Manager::Carry && c.action != &Manager::Interact)
            << c.name << ": a refusal claims nothing";
    }
}

// The first call of Water is made to fail, and the task named in the log tells who made that call.
// A worker focused on water reaches it through Supply, before any row. An unfocused one reaches it
// at the Water row, after Interact and HarvestMark have found no candidates.
TEST(BrainTrial, SupplyIsTriedFirstThenTheRowsInOrderAndAFailureEndsTheTrial) {
    struct Case {
        bool focused;
        const char* logged;
    };
    for (const Case c : {Case{false, "Checks() : Error, (source:0, task being Checked = Water) the can leaks"},
                         Case{true, "Checks() : Error, (source:0, task being Checked = Supply) the can leaks"}}) {
        BrainFarm b;
        b.Blank();
        b.DryCrop(3, 2);
        // A weed gives 25 + 1 = 26, well below Water's 63. If the trial went on after the failure,
        // the worker would end up weeding and doingTask would be true.
        b.Cell(4, 2)->isDirt = b.Cell(4, 2)->isWeed = true;  // work for a later row
        b.m().Brain_Create();
        b.m().Brain_Decide();
        // Set after the decision, so the failure falls in the trial itself.
        b.m().waterFailsOnCall = 1;
        LittleGuy& g = b.guy();
        g.focus_Water = c.focused;
        engine::LogCapture log;
        EXPECT_FALSE(b.m().Checks(g));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.focused;
        EXPECT_FALSE(g.doingTask) << "no later row is tried";
    }
}

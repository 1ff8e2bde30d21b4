// Completing a task: its effect on the farm and the experience it earns, forced completion,
// the watering can, the carry pick-ups and the supply withdrawal with their second legs, a
// harvest no longer due and a delivery whose building has gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/LogCapture.h"
#include "tests/game/workers/WorkerFarm.h"

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;

namespace {

// A row pairs one task kind with its effect and its pay. The loop calls SetTask first and prepare
// second, so prepare may add what SetTask was not given, such as a building. The returned check
// runs after the completion and holds references to the farm and worker, so it must not outlive
// them.
struct Completion {
    const char* name;
    TasksToAccomplish task;
    Vec2 target;
    // Prepares the farm and the worker; returns a test of the effect.
    std::function<std::function<bool()>(WorkerFarm&, LittleGuy&)> prepare;
    // Points added by an ordinary completion. A forced one adds 0 whatever stands here.
    int experience;
};

// Static because cells and seeds are handed its address, which has to stay valid across the farms
// of several tests. It is shared, so a test must not change it. The first call comes from a test
// body whose farm already exists.
PlantData& TestCrop() {
    static PlantData crop = [] {
        PlantData p = MakePlant("Plant_WorkerTest", 3, 10.0f);
        p.output_Main = HarvestFarm::Ref("wheat");
        return p;
    }();
    return crop;
}

// Has the signature of prepare, so a row can name it directly. Such a row relies on the checks
// common to every task, and on its experience value.
std::function<bool()> Nothing(WorkerFarm&, LittleGuy&) {
    return [] { return true; };
}

// Called once for each pass of the forced loop, so each pass gets fresh closures. What carries
// over between passes is the static crop and weed data.
std::vector<Completion> Completions() {
    return {
        {"water", TasksToAccomplish::Water, {3, 2},
         [](WorkerFarm& w, LittleGuy& g) {
             // The claim is set by hand so the check can see the completion release it. The can
             // starts with no uses spent, so one watering leaves the count at 1.
             w.Cell(3, 2)->currentlyTargeted = true;
             return std::function<bool()>([&w, &g] {
                 return w.Cell(3, 2)->isWatered && !w.Cell(3, 2)->currentlyTargeted && g.waterCanFillUses == 1;
             });
         },
         3},
        {"water outside the grid", TasksToAccomplish::Water, {30, 30},
         [](WorkerFarm&, LittleGuy& g) { return std::function<bool()>([&g] { return g.waterCanFillUses == 0; }); }, 0},
        {"plant", TasksToAccomplish::Plant, {3, 2},
         [](WorkerFarm& w, LittleGuy&) {
             auto cell = w.Cell(3, 2);
             // The seed object must exist before the task completes. The next row plants the same
             // cell without one and earns 0 instead of 1.
             w.m().CreateSeedObject(cell, &TestCrop(), Vec3(3.5f, 2.5f, 0), true, 0.02f, false, nullptr);
             return std::function<bool()>([cell] { return cell->isPlanted; });
         },
         1},
        {"plant without a seed", TasksToAccomplish::Plant, {3, 2}, Nothing, 0},
        {"harvest", TasksToAccomplish::Harvest, {3, 2},
         [](WorkerFarm& w, LittleGuy&) {
             w.h.Ripe(3, 2, TestCrop());
             return std::function<bool()>([&w] { return w.h.Dropped("wheat") == 1 && !w.Cell(3, 2)->isHarvestable; });
         },
         7},
        {"weed", TasksToAccomplish::Weed, {3, 2},
         [](WorkerFarm& w, LittleGuy&) {
             // The cell keeps a pointer to this data after prepare returns, so a plain local would
             // dangle.
             static PlantData weed = MakePlant("Weed_WorkerTest", 2, 10.0f);
             auto cell = w.Cell(3, 2);
             cell->weedData = &weed;
             cell->isWeed = true;
             return std::function<bool()>([cell] { return !cell->isWeed; });
         },
         2},
        {"delivery to storage", TasksToAccomplish::GoToBuilding, {5, 1},
         [](WorkerFarm& w, LittleGuy& g) {
             // The loop's SetTask call names no building, so the delivery's destination is filled
             // in here.
             g.buildingToInteractWith = engine::Ref<BuildingRef>(w.Storage());
             for (int i = 0; i < 2; ++i) {
                 engine::SceneObject& ob = w.Drop("wheat", 3.5f, 3.5f);
                 g.objectsHeld.push_back({WorkerFarm::ItemOf("wheat"), engine::Ref<engine::SceneObject>(ob)});
             }
             return std::function<bool()>([&w, &g] { return w.Stock("wheat") == 2 && g.objectsHeld.empty(); });
         },
         5},
        {"refill", TasksToAccomplish::FillCan, {5, 3},
         [](WorkerFarm&, LittleGuy& g) {
             // The field counts waterings spent, not water left: a refill takes it from 30 down to
             // 0.
             g.waterCanFillUses = 30;
             return std::function<bool()>([&g] { return g.waterCanFillUses == 0; });
         },
         12},
        {"collect", TasksToAccomplish::Interact, {1, 3},
         [](WorkerFarm& w, LittleGuy& g) {
             // Harvestable lists the pot with its claim already set, so the check shows the
             // completion freeing it. objectRef is what ties the task to that entry.
             g.objectRef = engine::Ref<engine::SceneObject>(w.Harvestable(&engine::ComponentTypeOf<CookingPot>(), true));
             return std::function<bool()>([&w] { return !w.FirstHarvestableClaimed(); });
         },
         9},
        {"collect from a kind without a harvest", TasksToAccomplish::Interact, {1, 3},
         [](WorkerFarm& w, LittleGuy& g) {
             // Listed through a component type that has no harvest. The claim must still be freed
             // and the 9 points still paid.
             g.objectRef = engine::Ref<engine::SceneObject>(w.Harvestable(&engine::ComponentTypeOf<BuildingRef>(), false));
             return std::function<bool()>([&w] { return !w.FirstHarvestableClaimed(); });
         },
         9},
        {"collect from a pot that lost its pot", TasksToAccomplish::Interact, {1, 3},
         [](WorkerFarm& w, LittleGuy& g) {
             // Listed as a cooking pot, but the object carries no CookingPot. The error is logged,
             // and the claim and the pay come out as for an intact pot.
             g.objectRef = engine::Ref<engine::SceneObject>(w.Harvestable(&engine::ComponentTypeOf<CookingPot>(), false));
             // The capture has to be listening while the task completes, which is after prepare
             // returns. Shared ownership keeps it alive inside the check and keeps the closure
             // copyable, as std::function requires.
             auto log = std::make_shared<engine::LogCapture>();
             return std::function<bool()>([&w, log] {
                 return log->ContainsFragment(LogLevel::Error,
                                              "LittleGuy.CompleteTask() : Error Harvesting from a building; (source:0) ") &&
                        !w.FirstHarvestableClaimed();
             });
         },
         9},
        {"collect from nothing known", TasksToAccomplish::Interact, {1, 3}, Nothing, 0},
        {"meetup", TasksToAccomplish::Meetup, {3, 3}, Nothing, 10},
        {"wander", TasksToAccomplish::Wander, {3, 3}, Nothing, 0},
        {"sit", TasksToAccomplish::Sit, {3, 3}, Nothing, 0},
        {"supply", TasksToAccomplish::Supply, {3, 3}, Nothing, 0},
        {"no task", TasksToAccomplish::NoTask, {3, 3}, Nothing, 0},
    };
}

}  // namespace

// Runs every row twice, ordinary and forced, on a new farm each time so no claim, stock or journal
// count leaks between rows. Forcing keeps the effect and the journal entry and drops only the
// experience.
TEST(TaskCompletion, EachTaskHasItsEffectAndExperience) {
    for (bool forced : {false, true}) {
        for (const Completion& c : Completions()) {
            WorkerFarm w;
            LittleGuy& g = w.guy();
            // Starting at 40 instead of 0 lets the previous-experience check tell a recorded value
            // from an untouched one.
            g.levelup_ExpValue = 40;
            g.SetTask(c.target, c.task, 1.0f);
            // Must come after SetTask and before the completion: it sets up claims and held items
            // for the task just given.
            const std::function<bool()> effect = c.prepare(w, g);
            if (forced) {
                g.ForceCompleteTask();
            } else {
                g.CompleteTask();
            }
            const std::string what = std::string(c.name) + (forced ? ", forced" : "");
            EXPECT_TRUE(effect()) << what;
            // Watering gives 40 + 3 = 43 when completed normally and stays at 40 when forced.
            EXPECT_EQ(g.levelup_ExpValue, 40 + (forced ? 0 : c.experience)) << what;
            // The old value is recorded even by rows that earn 0, so 40 is expected for all of
            // them. A forced completion skips the recording and leaves 0.
            EXPECT_EQ(g.levelup_PreviousExpValue, forced ? 0 : 40) << what;
            EXPECT_FALSE(g.doingTask) << what;
            EXPECT_EQ(g.GetTask(), TasksToAccomplish::NoTask) << what;
            EXPECT_EQ(g.GetTarget(), Vec2(0, 0)) << what;
            EXPECT_TRUE(g.taskCompleted) << what;
            // Checked after both kinds of completion, so a forced one must not leave the flag
            // raised for the worker's next task.
            EXPECT_FALSE(g.forcedCompleteAvoidExp) << what;
            // Exactly one entry for each completion, including forced ones and those without
            // experience.
            EXPECT_EQ(w.journal().Count(AchievementStat::taskCompleted), 1) << what;
        }
    }
}

// Drives the can from full to empty by completing tasks directly. No frame is stepped, so the
// worker does not walk, and what is seen is the state CompleteTask leaves behind.
TEST(TaskCompletion, TheThirtiethWateringSendsTheWorkerToTheShore) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    // Set by hand because nothing moves the worker here. It agrees with the starting position,
    // (3.5, 3.5).
    g.lastTile = {3, 3};
    auto cell = w.Cell(3, 2);
    for (int i = 1; i <= 29; ++i) {
        // The same cell serves all the waterings, so it is dried before each one.
        cell->isWatered = false;
        g.SetTask({3, 2}, TasksToAccomplish::Water, 1.5f);
        g.CompleteTask();
        // Stops at the first wrong step: 3 after one watering, 87 after the 29th.
        ASSERT_EQ(g.levelup_ExpValue, 3 * i);
    }
    g.SetTask({3, 2}, TasksToAccomplish::Water, 1.5f);
    g.CompleteTask();
    EXPECT_TRUE(cell->isWatered);
    EXPECT_EQ(g.levelup_ExpValue, 87) << "the watering that empties the can earns nothing";
    EXPECT_EQ(w.journal().Count(AchievementStat::taskCompleted), 29) << "and counts nothing";
    // The pond cell (5, 3) is nearer than the river; land lies to its right.
    EXPECT_TRUE(g.doingTask);
    // The refill replaces the watering inside the same CompleteTask call, so the worker is not
    // idle in between and doingTask stays true.
    EXPECT_EQ(g.GetTask(), TasksToAccomplish::FillCan);
    EXPECT_EQ(g.GetTarget(), Vec2(5, 3));
    EXPECT_FLOAT_EQ(g.GetStall(), 1.6f);
    EXPECT_TRUE(g.shoreSideSet);
    EXPECT_TRUE(g.wateringCanForceFlipDirection);
    EXPECT_FALSE(g.bottomSideShore);
    EXPECT_TRUE(g.move);
    // Completes the refill where the worker stands: 87 + 12 = 99, and the spent uses return to 0.
    g.CompleteTask();
    EXPECT_EQ(g.levelup_ExpValue, 99);
    EXPECT_EQ(g.waterCanFillUses, 0);
}

// The same switch to a refill, but walked frame by frame. From cell (1, 1) the river is the shore
// chosen, where the previous test ended at the pond.
TEST(TaskCompletion, AnEmptyCanIsFilledAtTheRiverShoreReachedOnTheGraph) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    WorkerFarm::Place(g, 1.5f, 1.5f);
    // One use short of empty, so a single watering triggers the refill.
    g.waterCanFillUses = 29;
    g.SetTask({1, 1}, TasksToAccomplish::Water, 1.5f);
    // RunUntil gives the frame number, 1 or more, or -1 when the limit is reached, so above 0
    // means it happened.
    ASSERT_GT(w.RunUntil([&] { return g.GetTask() == TasksToAccomplish::FillCan; }), 0);
    EXPECT_EQ(g.GetTarget(), Vec2(1, -1)) << "the river's shore under the farm";
    // AnimationTime being scheduled marks the arrival, so the position is read at the shore and
    // not on the way.
    ASSERT_GT(w.RunUntil([&] { return g.IsInvoking("AnimationTime"); }), 0);
    const Vec3 p = g.transform().position();
    // The centre of cell (1, -1) is (1.5, -0.5). The tolerance allows for stopping a little short
    // of it.
    EXPECT_NEAR(p.x, 1.5f, 0.2f);
    EXPECT_NEAR(p.y, -0.5f, 0.2f);
    EXPECT_TRUE(g.onWaterTile) << "wading in the river";
    ASSERT_GT(w.RunUntilIdle(g), 0);
    EXPECT_EQ(g.waterCanFillUses, 0);
    // Only the refill's 12. The watering before it emptied the can and so earned nothing.
    EXPECT_EQ(g.levelup_ExpValue, 12);
}

// Follows a carry through both legs: picking up three items, then a delivery that the worker gives
// itself. The stages are told apart by GetTask changing from Carry to GoToBuilding.
TEST(TaskCompletion, ACarryPicksUpEachItemAndTakesThemToTheNearestMarket) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    std::vector<engine::Ref<engine::SceneObject>> items;
    for (Vec2 at : {Vec2(2.5f, 3.5f), Vec2(2.5f, 2.5f), Vec2(3.5f, 2.5f)}) {
        items.emplace_back(w.Drop("wheat", at.x, at.y));
        w.m().itemsToCarry.pop_back();  // the carry action takes a trip's items off the list
    }
    g.SetTask({5, 1}, TasksToAccomplish::Carry, 0.62f, nullptr, &w.Storage(), nullptr, nullptr, items);
    ASSERT_GT(w.RunUntil([&] { return g.GetTask() == TasksToAccomplish::GoToBuilding; }), 0);
    ASSERT_EQ(g.objectsHeld.size(), 3u);
    // The stack starts at 1.2 and rises 0.4 for each item, so the third sits at 1.2 + 2 * 0.4 =
    // 2.0.
    const float heights[] = {1.2f, 1.6f, 2.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::SceneObject& ob = *g.objectsHeld[i].obRef;
        EXPECT_EQ(&ob.parent()->transform(), g.antiFlipper.Get());
        EXPECT_FLOAT_EQ(ob.transform().localPosition().y, heights[i]);
        // Drop tagged the items for carrying. A held item must have lost that tag.
        EXPECT_EQ(ob.tag(), Manager::tag_Untagged);
    }
    // The delivery leg has its own stall, not the 0.62 the carry was given.
    EXPECT_FLOAT_EQ(g.GetStall(), 0.58f);
    EXPECT_EQ(g.GetTarget(), Vec2(5, 1)) << "the market's cell";
    EXPECT_EQ(g.buildingToInteractWith.Get(), &w.Storage());
    EXPECT_EQ(g.levelup_ExpValue, 0) << "picking up earns nothing";
    ASSERT_GT(w.RunUntilIdle(g), 0);
    EXPECT_EQ(w.Stock("wheat"), 3);
    // One delivery pays 5 once, however many items it brings.
    EXPECT_EQ(g.levelup_ExpValue, 5);
    // Delivered objects are switched off, and the references can still be followed afterwards.
    for (const auto& item : items) EXPECT_FALSE(item->activeSelf());
}

// Checks the first leg of a supply, from the storage, and the state in which it hands over to the
// delivery. The delivery itself is not run.
TEST(TaskCompletion, ASupplyTripWithdrawsOnlyItsShareOfTheRequest) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    w.m().AddItems({{WorkerFarm::ItemOf("wheat"), {}}}, true, 10);
    BuildingRef& pot = w.scene().CreateObject("Pot").AddComponent<BuildingRef>();
    auto request = std::make_shared<Manager::RequestedItem>(
        Manager::RequestedItem{WorkerFarm::ItemOf("wheat"), 3, 2, engine::Ref<BuildingRef>(pot)});
    // The two buildings differ in role: the pot is where the goods go, the storage is where they
    // are taken from.
    g.SetTask({1, 3}, TasksToAccomplish::Supply, 0.62f, nullptr, &pot, WorkerFarm::ItemOf("wheat"), &w.Storage());
    // SetTask takes no request or limit, so these three fields are set after it and before any
    // frame runs.
    g.requestRef = request;
    g.carryLimit = true;
    g.carryRequested = 2;
    ASSERT_GT(w.RunUntil([&] { return g.GetTask() == TasksToAccomplish::GoToBuilding; }), 0);
    // The worker's share is 2, so stock goes from 10 to 8.
    EXPECT_EQ(w.Stock("wheat"), 8);
    EXPECT_EQ(request->currentItemsWaitingToBeRetrieved, 0);
    ASSERT_EQ(g.objectsHeld.size(), 2u);
    // Supplied goods hang on the worker's own object, while carried items hang on antiFlipper. The
    // heights are the same, 1.6 for the second.
    EXPECT_EQ(g.objectsHeld[1].obRef->parent(), &g.object());
    EXPECT_FLOAT_EQ(g.objectsHeld[1].obRef->transform().localPosition().y, 1.6f);
    // The limit belongs to one withdrawal and is dropped once that is done.
    EXPECT_FALSE(g.carryLimit);
    // The cell comes from the SetTask call. The pot object was never moved there.
    EXPECT_EQ(g.GetTarget(), Vec2(1, 3));
    EXPECT_FLOAT_EQ(g.GetStall(), 0.58f);
    EXPECT_EQ(g.buildingToInteractWith.Get(), &pot);
}

// The cell stops being harvestable between the giving of the task and the start of the work. The
// task must then end without pay or crop, and the claim must go, or the cell would stay reserved.
TEST(TaskCompletion, AHarvestNoLongerDueEndsAtOnceAndFreesTheCell) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    auto cell = w.h.Ripe(3, 2, TestCrop());
    cell->isHarvestable = false;  // the player's sickle was quicker
    cell->currentlyTargeted = true;
    g.levelup_ExpValue = 20;
    g.SetTask({3, 2}, TasksToAccomplish::Harvest, 1.5f);
    // Called directly in place of walking there. The task has to end inside this call, before any
    // work timer is scheduled.
    g.StartAnim();
    EXPECT_FALSE(g.doingTask);
    EXPECT_FALSE(cell->currentlyTargeted);
    EXPECT_FALSE(g.IsInvoking("AnimationTime"));
    EXPECT_EQ(g.levelup_ExpValue, 20);
    EXPECT_EQ(w.h.Dropped("wheat"), 0);
}

// The items are set up as already held, then the destination disappears. Nothing may be lost: each
// item must be back in the world, tagged and listed.
TEST(TaskCompletion, ADeliveryWhoseBuildingHasGonePutsTheItemsBackForCarrying) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    BuildingRef& pot = w.scene().CreateObject("Pot").AddComponent<BuildingRef>();
    g.SetTask({1, 3}, TasksToAccomplish::GoToBuilding, 0.58f, nullptr, &pot);
    std::vector<engine::SceneObject*> held;
    for (int i = 0; i < 2; ++i) {
        // Dropped at the origin, away from the worker, so the position check at the end proves the
        // items were moved.
        engine::SceneObject& ob = w.Drop("wheat", 0.0f, 0.0f);
        // Off the list first, so finding an item there later can only be the completion's doing.
        w.m().itemsToCarry.pop_back();
        ob.SetTag(Manager::tag_Untagged);
        ob.SetParent(g.antiFlipper ? &g.antiFlipper->object() : &g.object(), false);
        g.objectsHeld.push_back({WorkerFarm::ItemOf("wheat"), engine::Ref<engine::SceneObject>(ob)});
        held.push_back(&ob);
    }
    w.scene().Destroy(pot.object());
    // The frame lets the destruction take effect before the delivery is completed.
    w.Step();
    engine::LogCapture log;
    g.CompleteTask();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NullBuildingInteract()  :  Building was Gone on Interacte"));
    EXPECT_EQ(g.levelup_ExpValue, 0);
    EXPECT_TRUE(g.objectsHeld.empty());
    for (engine::SceneObject* ob : held) {
        EXPECT_TRUE(ob->activeSelf());
        EXPECT_EQ(ob->tag(), Manager::tag_Carry);
        EXPECT_EQ(ob->parent(), nullptr);
        EXPECT_EQ(ob->transform().position(), g.transform().position());
        // The tag alone is not enough: the item must also be on the list from which Drop's items
        // are offered.
        EXPECT_NE(std::find(w.m().itemsToCarry.begin(), w.m().itemsToCarry.end(), ob), w.m().itemsToCarry.end());
    }
}

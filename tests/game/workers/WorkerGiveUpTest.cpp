// A task that cannot go on is given up: its claim freed, a carry's items offered again, a
// meetup partner released, nothing earned or counted. A worker follows only paths asked for
// its current task, and a carry whose storage goes or cannot be reached still delivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/LogCapture.h"
#include "tests/game/workers/WorkerFarm.h"

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;

namespace {

// Looks for this very object, not for an item of the same kind, so two dropped wheat are told
// apart.
bool Listed(WorkerFarm& w, const engine::SceneObject* ob) {
    const auto& list = w.m().itemsToCarry;
    return std::find(list.begin(), list.end(), ob) != list.end();
}

}  // namespace

// Every row goes wrong in the same way, by a worker standing off the path graph. The rows differ
// in what they claimed, and each returns its own check that the claim is free again.
TEST(GivingUp, APathErrorFreesTheClaimAndCountsNothing) {
    struct Case {
        const char* name;
        TasksToAccomplish task;
        // Claims the target and gives the task; returns whether the claim is free again.
        std::function<std::function<bool()>(WorkerFarm&, LittleGuy&)> give;
    };
    // Builds the give step for the four tasks that claim a cell. The task is captured by value
    // because the returned closure outlives this call.
    const auto cellTask = [](TasksToAccomplish task) {
        return [task](WorkerFarm& w, LittleGuy& g) {
            w.Cell(3, 2)->currentlyTargeted = true;
            g.SetTask({3, 2}, task, 1.0f);
            return std::function<bool()>([&w] { return !w.Cell(3, 2)->currentlyTargeted; });
        };
    };
    const Case cases[] = {
        {"water", TasksToAccomplish::Water, cellTask(TasksToAccomplish::Water)},
        {"plant", TasksToAccomplish::Plant, cellTask(TasksToAccomplish::Plant)},
        {"harvest", TasksToAccomplish::Harvest, cellTask(TasksToAccomplish::Harvest)},
        {"weed", TasksToAccomplish::Weed, cellTask(TasksToAccomplish::Weed)},
        {"collect", TasksToAccomplish::Interact,
         [](WorkerFarm& w, LittleGuy& g) {
             // Harvestable lists the pot as claimed already, so no separate step sets the claim
             // here.
             g.SetTask({1, 3}, TasksToAccomplish::Interact, 1.5f, &w.Harvestable(&engine::ComponentTypeOf<CookingPot>(), true));
             return std::function<bool()>([&w] { return !w.FirstHarvestableClaimed(); });
         }},
        {"carry", TasksToAccomplish::Carry,
         [](WorkerFarm& w, LittleGuy& g) {
             engine::SceneObject* a = &w.Drop("wheat", 2.5f, 3.5f);
             engine::SceneObject* b = &w.Drop("wheat", 2.5f, 2.5f);
             // Emptied so that finding the two items on the list afterwards can only come from
             // giving up.
             w.m().itemsToCarry.clear();
             g.SetTask({5, 1}, TasksToAccomplish::Carry, 0.62f, nullptr, &w.Storage(), nullptr, nullptr,
                       {engine::Ref<engine::SceneObject>(a), engine::Ref<engine::SceneObject>(b)});
             return std::function<bool()>([&w, a, b] {
                 return Listed(w, a) && Listed(w, b) && a->CompareTag(Manager::tag_Carry) && b->CompareTag(Manager::tag_Carry);
             });
         }},
    };
    for (const Case& c : cases) {
        WorkerFarm w;
        LittleGuy& g = w.guy();
        // Moved before the task is given, so that the path is asked for from outside the graph.
        WorkerFarm::Place(g, -30.0f, -30.0f);  // off the path graph
        engine::LogCapture log;
        const std::function<bool()> freed = c.give(w, g);
        // Giving up has to happen within 20 frames; a worker that kept trying would fail here.
        ASSERT_GT(w.RunUntilIdle(g, 20), 0) << c.name;
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "PATH ERROR: ")) << c.name;
        EXPECT_TRUE(freed()) << c.name;
        EXPECT_EQ(g.GetTask(), TasksToAccomplish::NoTask) << c.name;
        EXPECT_EQ(g.levelup_ExpValue, 0) << c.name;
        // Unlike a forced completion, giving up leaves no journal entry.
        EXPECT_EQ(w.journal().Count(AchievementStat::taskCompleted), 0) << c.name;
        EXPECT_FALSE(g.hasPath) << "an error result is never stored";
    }
}

TEST(GivingUp, AnEmptyPathIsNeverFollowedAndTheTaskIsGivenUp) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    g.SetTask({1, 1}, TasksToAccomplish::Water, 1.5f);
    // Starts a search, so the result handed over below arrives as the answer to a request of the
    // current task.
    g.GrabPath();
    engine::LogCapture log;
    // The callback is called by hand with a path that has no points. The search must be closed and
    // nothing stored, or the worker would have an empty path to follow.
    g.OnPathComplete(engine::Path{});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ReturnedEmptyPath"));
    EXPECT_FALSE(g.hasPath);
    EXPECT_FALSE(g.searchingForPath);
    // Within 5 frames, and with nothing counted, so the task was dropped and not completed.
    ASSERT_GT(w.RunUntilIdle(g, 5), 0);
    EXPECT_EQ(w.journal().Count(AchievementStat::taskCompleted), 0);
}

// Only one worker is off the graph. It earns nothing, while its partner, already at the meeting
// cell, is released and gets the usual 10 instead of waiting for good.
TEST(GivingUp, AMeetupWhosePartnerGivesUpEndsForBoth) {
    WorkerFarm w;
    LittleGuy& a = w.guy();
    LittleGuy& b = w.AddWorker(2, 3);
    WorkerFarm::Place(a, -30.0f, -30.0f);
    for (LittleGuy* g : {&a, &b}) {
        g->SetTask({2, 3}, TasksToAccomplish::Meetup, 0.5f);
        // Each is pointed at the other after SetTask, which takes no partner.
        g->fellaToMeet = engine::Ref<LittleGuy>(g == &a ? b : a);
    }
    ASSERT_GT(w.RunUntil([&] { return !a.doingTask && !b.doingTask; }, 200), 0);
    EXPECT_EQ(a.levelup_ExpValue, 0);
    EXPECT_EQ(b.levelup_ExpValue, 10);
}

TEST(GivingUp, ACarryWhoseItemsHaveGoneIsGivenUp) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    engine::SceneObject& item = w.Drop("wheat", 2.5f, 3.5f);
    g.SetTask({5, 1}, TasksToAccomplish::Carry, 0.62f, nullptr, &w.Storage(), nullptr, nullptr,
              {engine::Ref<engine::SceneObject>(item)});
    // Destroyed after the task was given, so the worker is left with a reference to something
    // gone. With no other item to fetch, the carry has to end.
    w.scene().Destroy(item);
    ASSERT_GT(w.RunUntilIdle(g, 200), 0);
    EXPECT_EQ(w.journal().Count(AchievementStat::taskCompleted), 0);
}

TEST(OwnPaths, AWorkerPutDownIdleWalksItsNextTaskToThatTasksTarget) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    // With no task there is no target, so no search may start.
    g.StartPathExternal();  // put down with nothing to do
    EXPECT_FALSE(g.searchingForPath);
    // Gives a stray result from the idle call time to arrive before the real task is set.
    w.Step(3);
    g.SetTask({1, 1}, TasksToAccomplish::Water, 1.5f);
    // The work starting at (1, 1) shows that the worker walked there and did not act where it had
    // been put down.
    ASSERT_GT(w.RunUntil([&] { return g.IsInvoking("AnimationTime"); }), 0);
    EXPECT_NEAR(g.transform().position().x, 1.5f, 0.2f);
    EXPECT_NEAR(g.transform().position().y, 1.5f, 0.2f);
}

TEST(OwnPaths, ATaskGivenWhileAPathIsOnItsWayFollowsOnlyItsOwn) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    g.SetTask({1, 1}, TasksToAccomplish::Water, 1.5f);
    w.Step();  // the path to (1, 1) is asked for
    ASSERT_TRUE(g.searchingForPath);
    // Replaces the task while the first search is still open. The late path to (1, 1) must not be
    // taken for this one, so the worker has to begin work at (6.5, 4.5).
    g.SetTask({6, 4}, TasksToAccomplish::Water, 1.5f);
    ASSERT_GT(w.RunUntil([&] { return g.IsInvoking("AnimationTime"); }), 0);
    EXPECT_NEAR(g.transform().position().x, 6.5f, 0.2f);
    EXPECT_NEAR(g.transform().position().y, 4.5f, 0.2f);
    ASSERT_GT(w.RunUntilIdle(g), 0);
    // The work must land on the second task's cell too, not just the walk.
    EXPECT_TRUE(w.Cell(6, 4)->isWatered);
}

// The storage goes after the first of two pick-ups. The worker must still fetch the second item
// and then choose the remaining market.
TEST(CarryDelivery, AStorageRemovedMidTripLosesNoItem) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    // Added before the carry starts, so there is another market to fall back on.
    BuildingRef& other = w.AddStorage(1, 4);
    std::vector<engine::Ref<engine::SceneObject>> items;
    for (Vec2 at : {Vec2(3.5f, 2.5f), Vec2(2.5f, 2.5f)}) {
        items.emplace_back(w.Drop("wheat", at.x, at.y));
        w.m().itemsToCarry.pop_back();
    }
    g.SetTask({5, 1}, TasksToAccomplish::Carry, 0.62f, nullptr, &w.Storage(), nullptr, nullptr, items);
    // Waits for exactly one held item, which puts the removal between the two pick-ups.
    ASSERT_GT(w.RunUntil([&] { return g.objectsHeld.size() == 1; }), 0);
    w.scene().Destroy(w.Storage().object());
    ASSERT_GT(w.RunUntil([&] { return g.GetTask() == TasksToAccomplish::GoToBuilding; }), 0);
    EXPECT_EQ(g.buildingToInteractWith.Get(), &other);
    EXPECT_EQ(g.GetTarget(), Vec2(1, 4));
    ASSERT_GT(w.RunUntilIdle(g), 0);
    EXPECT_EQ(w.Stock("wheat"), 2);
    // A single delivery at the new storage, so 5 points for both items.
    EXPECT_EQ(g.levelup_ExpValue, 5);
}

TEST(CarryDelivery, AMarketsOwnCellReachedByAPartialPathStillTakesTheDelivery) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    // The collider makes the market's own cell unreachable on the rescanned graph. The path can
    // then only lead near it, and the delivery must accept that.
    w.Block(w.Storage().object());
    engine::SceneObject& item = w.Drop("wheat", 3.5f, 2.5f);
    w.m().itemsToCarry.clear();
    g.SetTask({5, 1}, TasksToAccomplish::Carry, 0.62f, nullptr, &w.Storage(), nullptr, nullptr,
              {engine::Ref<engine::SceneObject>(item)});
    ASSERT_GT(w.RunUntil([&] { return g.GetTask() == TasksToAccomplish::GoToBuilding; }), 0);
    // Waiting for the delivery task first makes sure this is the delivery's work timer and not one
    // from the pick-up.
    ASSERT_GT(w.RunUntil([&] { return g.IsInvoking("AnimationTime"); }), 0);
    EXPECT_TRUE(g.path.partial) << "the storage stands on its cell";
    const Vec3 p = g.transform().position();
    // Rounding down gives the cell the worker stands in, which must not be (5, 1).
    EXPECT_FALSE(std::floor(p.x) == 5.0f && std::floor(p.y) == 1.0f);
    ASSERT_GT(w.RunUntilIdle(g), 0);
    // The item is stored although the worker did not reach the target cell.
    EXPECT_EQ(w.Stock("wheat"), 1);
    EXPECT_EQ(g.levelup_ExpValue, 5);
}

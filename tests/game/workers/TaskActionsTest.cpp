// The task actions and their finders: the near rule, the claim that keeps two workers off one
// target, and the carry trip formed around the item nearest the worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/math/ScriptedRandom.h"
#include "tests/game/workers/BrainFarm.h"

using engine::Vec2;
using engine::Vec2i;

namespace {

// Fills in the position alone and leaves the other fields at their defaults. The record stands
// apart from the farm's own cells, so a test can list cells without preparing the ground there.
std::shared_ptr<Manager::FarmTileData> Record(int x, int y) {
    auto cell = std::make_shared<Manager::FarmTileData>();
    cell->tilePos = Vec2i(x, y);
    return cell;
}

}  // namespace

// The lists are filled by hand, so their order is known. In the last case (10, 6) and (11, 5) are
// near, at about 0.85 and 0.73, while (14, 5) is about 3.7 away.
TEST(TaskFinders, ANearCellIsDrawnAmongTheNearOnesElseTheFirstIsTaken) {
    struct Case {
        const char* name;
        std::vector<Vec2i> cells;
        // Counts within the near cells and not within the whole list: in the last case index 1
        // means (11, 5), although it is third in the list. With -1 nothing is queued.
        int draw;  // the index drawn among the near cells, when any is near
        Vec2i chosen;
    };
    const Case cases[] = {
        // (10, 6) lies about 0.85 from the worker's (10.3, 5.2), measured to its lower-left corner.
        {"one near", {{14, 5}, {10, 6}}, 0, {10, 6}},
        {"none near", {{14, 5}}, -1, {14, 5}},
        {"none near, the first of them", {{14, 5}, {4, 4}}, -1, {14, 5}},
        {"two near, the second drawn", {{10, 6}, {14, 5}, {11, 5}}, 1, {11, 5}},
    };
    for (const Case& c : cases) {
        BrainFarm b;
        LittleGuy& g = b.guy();
        WorkerFarm::Place(g, 10.3f, 5.2f);
        for (const Vec2i& at : c.cells) b.m().brain_WaterableTiles.push_back(Record(at.x, at.y));
        // Installed only after the farm is built, so any draws made during setup can't use up the
        // scripted one. The scope is declared after the source it points to and therefore ends
        // first.
        engine::ScriptedRandom random;
        engine::ScopedRandomSource scoped(random);
        if (c.draw >= 0) random.PushInt(c.draw);
        ASSERT_TRUE(b.m().Water(g, false)) << c.name;
        // A queued number that is still pending would mean that the cell was chosen without a
        // draw.
        EXPECT_EQ(random.pendingInts(), 0u) << c.name << ": a draw only among near cells";
        EXPECT_EQ(g.GetTarget(), Vec2(static_cast<float>(c.chosen.x), static_cast<float>(c.chosen.y))) << c.name;
        EXPECT_EQ(g.GetTask(), TasksToAccomplish::Water);
        EXPECT_FLOAT_EQ(g.GetStall(), 1.5f);
        for (const auto& cell : b.m().brain_WaterableTiles)
            EXPECT_EQ(cell->currentlyTargeted, cell->tilePos == c.chosen) << c.name << ": only the chosen cell is claimed";
    }
}

// One cell serves all six actions, each finding it through its own list. It carries a seed object
// throughout, so the table also shows that only planting passes that object on to the worker.
TEST(TaskFinders, EachActionGivesItsTaskStallAndObject) {
    BrainFarm b;
    b.Blank();
    auto cell = b.DryCrop(3, 2);
    b.m().CreateSeedObject(cell, &b.crop, engine::Vec3(3.5f, 2.5f, 0.0f), true, 0.02f, false, nullptr);
    engine::SceneObject* seed = &cell->objectRef->object();
    struct Case {
        const char* name;
        bool (Manager::*action)(LittleGuy&, bool);
        // The list that the action searches. It is set to the one cell before each call, so what
        // other lists hold does not matter.
        std::vector<std::shared_ptr<Manager::FarmTileData>> Manager::*list;
        TasksToAccomplish task;
        float stall;
        bool withSeed;
    };
    // The cast in the harvest row names the overload with this signature, since the table can hold
    // only one type of member pointer.
    const Case cases[] = {
        {"water", &Manager::Water, &Manager::brain_WaterableTiles, TasksToAccomplish::Water, 1.5f, false},
        {"marked", &Manager::HarvestMark, &Manager::brain_MarkedTiles, TasksToAccomplish::Harvest, 1.5f, false},
        {"plant", &Manager::Plant, &Manager::brain_PlantableTiles, TasksToAccomplish::Plant, 0.2f, true},
        {"harvest", static_cast<bool (Manager::*)(LittleGuy&, bool)>(&Manager::Harvest), &Manager::brain_HarvestableTiles,
         TasksToAccomplish::Harvest, 1.5f, false},
        {"pluck", &Manager::Pluck, &Manager::brain_PluckableTiles, TasksToAccomplish::Harvest, 1.5f, false},
        {"weed", &Manager::Weed, &Manager::brain_WeedableTiles, TasksToAccomplish::Weed, 1.0f, false},
    };
    for (const Case& c : cases) {
        // A fresh worker for each case, as the one before already has a task. The farm's first
        // worker is kept for the second call, which must find nothing.
        LittleGuy& g = b.AddWorker(3, 3);
        // The case before left the cell claimed, and a claimed cell is passed over.
        cell->currentlyTargeted = false;
        (b.m().*c.list).assign(1, cell);
        engine::LogCapture log;
        ASSERT_TRUE((b.m().*c.action)(g, false)) << c.name;
        EXPECT_EQ(g.GetTask(), c.task) << c.name;
        EXPECT_EQ(g.GetTarget(), Vec2(3, 2)) << c.name;
        EXPECT_FLOAT_EQ(g.GetStall(), c.stall) << c.name;
        EXPECT_EQ(g.objectRef.Get(), c.withSeed ? seed : nullptr) << c.name;
        EXPECT_TRUE(cell->currentlyTargeted) << c.name;
        EXPECT_FALSE((b.m().*c.action)(b.guy(), false)) << c.name << ": claimed, so nothing is left";
    }
    // A building: the cell under its object, and the object.
    engine::SceneObject& pot = b.Harvestable(&engine::ComponentTypeOf<CookingPot>(), true);
    // Off the whole numbers on purpose: the target must be rounded down to (1, 3), where rounding
    // to the nearest would give (2, 4).
    pot.transform().SetPosition(engine::Vec3(1.7f, 3.9f, 0.0f));
    // The claim is cleared first, because Interact skips objects already claimed.
    b.m().brain_HarvestableObjects.back().currentlyTargeted = false;
    LittleGuy& g = b.AddWorker(2, 3);
    ASSERT_TRUE(b.m().Interact(g, false));
    EXPECT_EQ(g.GetTask(), TasksToAccomplish::Interact);
    EXPECT_EQ(g.GetTarget(), Vec2(1, 3));
    EXPECT_EQ(g.objectRef.Get(), &pot);
    EXPECT_TRUE(b.FirstHarvestableClaimed());
    EXPECT_FALSE(b.m().Interact(b.guy(), false));
}

TEST(TaskFinders, TwoWorkersIdleInOneFrameNeverShareATarget) {
    BrainFarm b;
    b.Blank();
    b.DryCrop(2, 2);
    b.DryCrop(3, 2);
    LittleGuy& other = b.AddWorker(3, 3);
    // The qualified name calls Manager's own version directly, even if the farm's manager has a
    // type that overrides it. One call serves both idle workers, so the second choice must respect
    // a claim made moments before.
    b.m().Manager::Update_LittleGuyTaskAssigner();
    LittleGuy& first = b.guy();
    ASSERT_EQ(first.GetTask(), TasksToAccomplish::Water);
    ASSERT_EQ(other.GetTask(), TasksToAccomplish::Water);
    EXPECT_NE(first.GetTarget(), other.GetTarget());
    EXPECT_TRUE(b.Cell(2, 2)->currentlyTargeted && b.Cell(3, 2)->currentlyTargeted);
    // A third idle worker finds no cell left to water.
    LittleGuy& third = b.AddWorker(2, 3);
    // The first two workers have not moved or watered yet, so their claims still stand and both
    // cells are taken.
    b.m().Manager::Update_LittleGuyTaskAssigner();
    EXPECT_NE(third.GetTask(), TasksToAccomplish::Water);
}

// The market lies 4 from the first item, which sets the reach of the trip. With room for 5, the
// items at 0, 1, 2 and 3 are taken and the one at 9 stays, even though a place is free.
TEST(CarryTrip, TheTripTakesTheNearestItemsNoFartherFromTheFirstThanTheMarket) {
    struct Case {
        int capacity;
        std::vector<float> taken;  // distances from the anchor, in trip order
        // Taking items must not reorder the rest: from 9, 2, 0, 1, 3 a trip of 0, 1, 2 leaves 9,
        // 3.
        std::vector<float> left;   // in the order of itemsToCarry
    };
    const Case cases[] = {
        {3, {0, 1, 2}, {9, 3}},
        {5, {0, 1, 2, 3}, {9}},
        {0, {0}, {9, 2, 1, 3}},  // no capacity: the first item alone, and the worker's capacity becomes 1
    };
    for (const Case& c : cases) {
        BrainFarm b;
        LittleGuy& g = b.guy();
        g.carryCapacity = c.capacity;
        // The storage stands at (5.5, 1.5): 4 from the anchor at (1.5, 1.5), which is nearest
        // the worker. The others lie 1, 2, 3 and 9 above the anchor, listed out of order.
        WorkerFarm::Place(g, 1.5f, 1.0f);
        std::vector<std::pair<float, engine::SceneObject*>> items;
        for (float d : {9.0f, 2.0f, 0.0f, 1.0f, 3.0f}) items.emplace_back(d, &b.Drop("wheat", 1.5f, 1.5f + d));
        // Comparing floats exactly works here because the same literals are stored and looked up.
        // The distance must be one of the five dropped, as the result of the search is used
        // directly.
        const auto at = [&](float d) {
            return std::find_if(items.begin(), items.end(), [d](const auto& i) { return i.first == d; })->second;
        };
        ASSERT_TRUE(b.m().Carry(g, false)) << c.capacity;
        ASSERT_EQ(g.carryList.size(), c.taken.size()) << c.capacity;
        for (std::size_t i = 0; i < c.taken.size(); ++i) {
            EXPECT_EQ(g.carryList[i].Get(), at(c.taken[i])) << c.capacity << " item " << i;
            // The tag and the list have to change together: taken items lose the carry tag, and
            // those left behind keep it.
            EXPECT_EQ(at(c.taken[i])->tag(), Manager::tag_Untagged);
        }
        ASSERT_EQ(b.m().itemsToCarry.size(), c.left.size()) << c.capacity;
        for (std::size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_EQ(b.m().itemsToCarry[i].Get(), at(c.left[i])) << c.capacity;
            EXPECT_EQ(at(c.left[i])->tag(), Manager::tag_Carry);
        }
        EXPECT_EQ(g.GetTask(), TasksToAccomplish::Carry);
        EXPECT_EQ(g.GetTarget(), Vec2(5, 1)) << "the market's cell";
        EXPECT_FLOAT_EQ(g.GetStall(), 0.62f);
        EXPECT_EQ(g.buildingToInteractWith.Get(), &b.Storage());
        EXPECT_GE(g.carryCapacity, 1);
    }
}

TEST(CarryTrip, WithNoMarketListedAnInactiveStorageIsWokenAndWithNoneTheItemsWait) {
    for (const bool storageExists : {true, false}) {
        BrainFarm b;
        engine::SceneObject& storage = b.Storage().object();
        b.m().markets.clear();
        storage.SetActive(false);
        // Only the record is cleared. The building itself is still in the scene, asleep, which is
        // why it can be checked for staying inactive.
        if (!storageExists) b.m().storage = nullptr;  // the farm knows no storage kind
        b.Drop("wheat", 2.5f, 2.5f);
        EXPECT_EQ(b.m().Carry(b.guy(), false), storageExists);
        EXPECT_EQ(storage.activeSelf(), storageExists);
        // Waking the storage also puts it back in the list of markets, so later trips find it
        // there.
        EXPECT_EQ(b.m().markets.size(), storageExists ? 1u : 0u);
        EXPECT_EQ(b.m().itemsToCarry.size(), storageExists ? 0u : 1u);
    }
}

TEST(CarryTrip, AnItemDroppedPastTheWalkableGridIsFetchedFromItsEdgeAndStocked) {
    BrainFarm b;
    b.m().assignIdleWorkers = true;
    engine::SceneObject& item = b.Drop("wheat", 2.1f, 6.6f);  // above the top row of the grid
    // Opened before the first frame, so a path error at any point of the trip is caught.
    engine::LogCapture log;
    // Reached only when the whole chain has worked: the manager assigns the trip, the worker
    // fetches the item and the storage takes it in.
    ASSERT_GT(b.RunUntil([&] { return b.Stock("wheat") == 1; }, 1500), 0);
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Error, "PATH ERROR"));
    EXPECT_FALSE(item.activeSelf());
}

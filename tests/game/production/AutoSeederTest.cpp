// The seed-planting drone: who may leave when seeds and gold are short, waking, the order of its
// trips, paying, pausing in flight, choosing a seed and a restored seed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Transform.h"
#include "game/production/AutoSeeder.h"
#include "tests/game/production/MachineFarm.h"

namespace {

// The drone on (4, 2) with its four neighbours tilled: up (4, 3), right (5, 2), down (4, 1),
// left (3, 2).
class AutoSeederTest : public ::testing::Test {
protected:
    MachineFarm f{0};
    // The same stack object is handed to the manager in SetUp, so changing amountInStack here
    // changes what the drones find.
    std::shared_ptr<Manager::InventoryItem> stack;

    // The stack starts empty and the gold at 1000, so unless a test adds seeds the drone has to
    // buy what it plants.
    void SetUp() override {
        for (auto [x, y] : {std::pair{4, 3}, {5, 2}, {4, 1}, {3, 2}}) f.m().GetFarmTileAt(x, y)->isDirt = true;
        f.m().SetGoldCurrency(1000);
        stack = f.b.Stock("wheat_seed", 0);
        f.m().availableSeeds = {stack};
    }
    // The gold is raised to 5000 for placing the drone and then set to `gold`, so the price of the
    // drone cannot upset the amount a test asks for. Set `gold` before the call, not after it.
    AutoSeeder& Drone(int x = 4, int y = 2) {
        f.m().SetGoldCurrency(5000);
        AutoSeeder& d = f.Put<AutoSeeder>("Seed Drone", x, y);
        f.m().SetGoldCurrency(gold);
        return d;
    }
    // Frames until `done` holds; -1 when it never did within the seconds given.
    int RunUntil(const std::function<bool()>& done, float seconds = 30.0f) {
        // A frame is stepped before the condition is asked, so one that already holds still takes
        // a frame and returns 1.
        for (int i = 1; i <= static_cast<int>(seconds / MachineFarm::kFrame); ++i) {
            f.b.Step();
            if (done()) return i;
        }
        return -1;
    }
    bool Seeded(int x, int y) { return f.m().GetFarmTileAt(x, y)->objectRef != nullptr; }
    int gold = 1000;
};

TEST_F(AutoSeederTest, TwoDronesShareOneSeedUnlessTheGoldCoversBoth) {
    struct Row {
        int stack;
        int gold;
        bool secondLeaves;
    };
    const int cost = BuildingFarm::ItemOf("wheat_seed")->cost;
    // A drone may leave if a seed or the price of one is left for it. One seed without gold sends
    // one drone, and so does gold for one seed. Two seeds, or one seed with gold for two, send
    // both.
    for (const Row r : {Row{1, 0, false}, Row{1, 2 * cost, true}, Row{0, cost, false}, Row{2, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << r.stack << " seeds, " << r.gold << " gold");
        // What the drones have claimed is shared by the class, so a claim left from the row before
        // would change who may leave.
        AutoSeeder::ResetStatics();
        stack->amountInStack = r.stack;
        gold = r.gold;
        AutoSeeder& a = Drone(4, 2);
        AutoSeeder& b = Drone(2, 4);
        // The second drone stands on (2, 4), away from the tilled cells of SetUp. This cell, just
        // below it, gives it work, so that a lack of seeds is what holds it back and not a lack of
        // ground.
        f.m().GetFarmTileAt(2, 3)->isDirt = true;
        ASSERT_NE(RunUntil([&] { return a.hasEmpty || b.hasEmpty; }), -1);
        // Once one drone has left, the other gets 1.5 s more to follow before the two are
        // compared.
        f.Run(1.5f);
        EXPECT_EQ(a.hasEmpty && b.hasEmpty, r.secondLeaves);
        a.object().SetActive(false);
        b.object().SetActive(false);
        f.scene().Destroy(a.object());
        f.scene().Destroy(b.object());
        // The cells are freed by hand, or the next row could not place its drones there. The frame
        // stepped after that lets the removal finish first.
        f.m().GetFarmTileAt(4, 2)->isOccupied = false;
        f.m().GetFarmTileAt(2, 4)->isOccupied = false;
        f.b.Step();
    }
}

TEST_F(AutoSeederTest, PlacesUpRightDownLeftOneSeedPerTripWakingOnlyOnAStockChange) {
    stack->amountInStack = 4;
    AutoSeeder& d = Drone();
    const std::pair<int, int> order[] = {{4, 3}, {5, 2}, {4, 1}, {3, 2}};
    // Makes sure that all four cells would take the seed, so a wrong order below cannot come from
    // unsuitable ground.
    for (auto [x, y] : order) ASSERT_TRUE(Manager::IsSeedable(f.m().GetFarmTileAt(x, y).get(), stack->itemRef)) << x << "," << y;
    for (int trip = 0; trip < 4; ++trip) {
        SCOPED_TRACE(trip);
        ASSERT_NE(RunUntil([&] { return Seeded(order[trip].first, order[trip].second); }), -1);
        for (int later = trip + 1; later < 4; ++later) EXPECT_FALSE(Seeded(order[later].first, order[later].second));
        ASSERT_NE(RunUntil([&] { return d.backInBox && !d.hasEmpty; }), -1);
        EXPECT_TRUE(d.GiveUpNoSeeds());
        // After the first trip three seeds are still in stock, yet the drone stays in its box:
        // having given up, it waits for the stock display's update to clear that state.
        f.Run(5.0f);
        EXPECT_TRUE(d.backInBox) << "no trip without a stock change";
        f.m().UpdateItemDisplayInInventory(stack);
        EXPECT_FALSE(d.GiveUpNoSeeds());
    }
    EXPECT_EQ(stack->amountInStack, 0);
    EXPECT_FALSE(f.m().dontCheckSeeders);
}

TEST_F(AutoSeederTest, AtAnEmptyStackItPaysOnceOrGivesUpWithoutLosingTheSeed) {
    struct Row {
        int stack;
        int gold;
        int goldAfter;
        int stackAfter;
        bool placed;
    };
    const int cost = BuildingFarm::ItemOf("wheat_seed")->cost;
    // A seed in stock goes first and leaves the gold alone. With none, the price is taken once,
    // and with one coin too few the drone gives up and keeps the gold.
    const Row rows[] = {{1, 0, 0, 0, true}, {1, 100, 100, 0, true}, {0, 100, 100 - cost, 0, true}, {0, cost - 1, cost - 1, 0, false}};
    for (const Row r : rows) {
        SCOPED_TRACE(::testing::Message() << r.stack << " seeds, " << r.gold << " gold");
        AutoSeeder::ResetStatics();
        stack->amountInStack = r.stack;
        gold = 1000;
        AutoSeeder& d = Drone();
        // With 1000 gold the drone takes off in every row. The row's own amount is set once it has
        // reached the cell, so the shortage is met at the planting and not before the start.
        ASSERT_NE(RunUntil([&] { return d.droneNeedsToPlant && d.droneAtPos; }), -1);
        f.m().SetGoldCurrency(r.gold);
        ASSERT_NE(RunUntil([&] { return !d.droneNeedsToPlant; }), -1);
        EXPECT_EQ(f.m().GoldCurrency(), r.goldAfter);
        EXPECT_EQ(stack->amountInStack, r.stackAfter);
        EXPECT_EQ(Seeded(4, 3), r.placed);
        EXPECT_TRUE(d.GiveUpNoSeeds());
        EXPECT_FALSE(d.currentlyUsingSeed);
        f.scene().Destroy(d.object());
        f.m().GetFarmTileAt(4, 2)->isOccupied = false;
        // In the rows that planted, the crop and the cell's references to it are cleared, so that
        // (4, 3) is again the first free cell for the next row.
        if (auto cell = f.m().GetFarmTileAt(4, 3); cell->objectRef) {
            f.scene().Destroy(cell->objectRef->object());
            cell->objectRef = nullptr;
            cell->cropData = nullptr;
            cell->isOccupied = false;
        }
        f.b.Step();
    }
}

TEST_F(AutoSeederTest, AFreshDroneChecksEveryFrameAndLeavesOnceTheGoldSuffices) {
    gold = 0;
    AutoSeeder& d = Drone();
    f.Run(3.0f);
    EXPECT_TRUE(d.backInBox);
    EXPECT_FALSE(d.hasEmpty);
    // Nothing reports a stock change here. A drone that has not yet made a trip finds the new gold
    // by itself, within two frames.
    f.m().SetGoldCurrency(BuildingFarm::ItemOf("wheat_seed")->cost);
    f.b.Step(2);
    EXPECT_TRUE(d.hasEmpty);
}

TEST_F(AutoSeederTest, APauseMidFlightSinksStraightIntoTheBox) {
    stack->amountInStack = 2;
    AutoSeeder& d = Drone();
    // Catches the drone on its way, with a cell chosen but not reached. The stack must still hold
    // 2 at the end, as a seed is spent at the planting and not at take-off.
    ASSERT_NE(RunUntil([&] { return d.droneNeedsToPlant && !d.droneAtPos; }), -1);
    f.b.Step(3);
    d.PauseAutoSeeder();
    EXPECT_GT(d.droneTransform->position().y, d.transform().position().y + 1.0f) << "up in the air";
    ASSERT_NE(RunUntil([&] { return d.backInBox; }), -1);
    EXPECT_EQ(d.droneTransform->position(), d.transform().position());
    EXPECT_FALSE(d.droneTransform->object().activeSelf());
    EXPECT_TRUE(d.coverObject->activeSelf());
    EXPECT_EQ(stack->amountInStack, 2) << "nothing placed";
}

TEST_F(AutoSeederTest, TheSeedChoiceWrapsBothWaysAndARestoredSeedOutOfStockFallsBack) {
    auto kale = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{BuildingFarm::ItemOf("kale_seed"), 3, {}, {}});
    f.m().availableSeeds.push_back(kale);
    AutoSeeder& d = Drone();
    EXPECT_EQ(d.currentIndex, 0);
    // With two stacks, one step back from index 0 wraps to 1, and one step on from 1 wraps to 0.
    d.SelectAnotherSeed(-1);
    EXPECT_EQ(d.currentIndex, 1);
    EXPECT_EQ(d.plantRef, kale);
    d.SelectAnotherSeed(1);
    EXPECT_EQ(d.currentIndex, 0);
    EXPECT_EQ(d.seedToPlant, stack->itemRef);

    AutoSeeder fresh;
    AutoSeeder& restored = d.object().AddComponent<AutoSeeder>();
    (void)fresh;
    restored.currentIndex = 0;
    // Cabbage is not among the available seeds, so the choice falls back to index 0; kale is, at
    // index 1, and is taken.
    restored.SetStartSeed(BuildingFarm::ItemOf("cabbage_seed"));
    EXPECT_EQ(restored.currentIndex, 0);
    EXPECT_EQ(restored.seedToPlant, stack->itemRef);
    restored.SetStartSeed(kale->itemRef);
    EXPECT_EQ(restored.currentIndex, 1);

    f.m().availableSeeds.clear();
    // A step of 0 chooses anew without moving. With the list empty there is no index to wrap to,
    // so the old seed must be let go.
    restored.SelectAnotherSeed(0);
    EXPECT_EQ(restored.seedToPlant, nullptr) << "no stack, no seed";
}

}  // namespace

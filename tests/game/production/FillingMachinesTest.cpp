// The machines that fill by themselves: the sprinkler's patterns and marks, the tree tap on a
// growing tree, removed or restored, and the fish trap's catches.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "game/production/FishTrap.h"
#include "game/production/Sprinkler.h"
#include "game/production/TreeTapController.h"
#include "tests/game/production/MachineFarm.h"

namespace {

// Levels 1 to 3 cover a full square of side 2 x lvl + 1, the middle cell included: level 2 gives 5
// x 5 = 25 offsets. Level 0 has just the four side neighbours. The second offset differs from the
// first in y, so y advances before x.
TEST(SprinklerPattern, EachLevelWalksItsCellsInOrder) {
    struct Row {
        int lvl;
        std::size_t count;
        engine::Vec2i first, second, last;
    };
    const Row rows[] = {
        {0, 4, {-1, 0}, {0, -1}, {0, 1}},
        {1, 9, {-1, -1}, {-1, 0}, {1, 1}},
        {2, 25, {-2, -2}, {-2, -1}, {2, 2}},
        {3, 49, {-3, -3}, {-3, -2}, {3, 3}},
    };
    for (const Row& r : rows) {
        const auto p = Sprinkler::Pattern(r.lvl);
        // A wrong size stops the test here, before p[1] or p.back() could read a list too short.
        ASSERT_EQ(p.size(), r.count) << r.lvl;
        EXPECT_EQ(p[0], r.first) << r.lvl;
        EXPECT_EQ(p[1], r.second) << r.lvl;
        EXPECT_EQ(p.back(), r.last) << r.lvl;
    }
    // Levels just outside 0 to 3 give an empty list, not an error.
    EXPECT_TRUE(Sprinkler::Pattern(4).empty());
    EXPECT_TRUE(Sprinkler::Pattern(-1).empty());
}

TEST(SprinklerPattern, AtTheCornerOnlyCellsOfTheGridCountAndDirtIsKeptWet) {
    MachineFarm f;
    auto& s = f.Put<Sprinkler>("Great Sprinkler", 1, 1);
    std::size_t inGrid = 0;
    // Offsets run from -2 to 2, so from cell (1, 1) some targets have a coordinate of -1. A null
    // tile means the cell is off the grid.
    for (const engine::Vec2i off : Sprinkler::Pattern(2))
        if (f.m().GetFarmTileAt(1 + off.x, 1 + off.y)) ++inGrid;
    EXPECT_EQ(s.indexPos.size(), inGrid);
    // Without this, the size check above would also pass if the whole pattern fitted the grid.
    EXPECT_LT(inGrid, 25u);
    for (const engine::Vec2i p : s.indexPos) EXPECT_TRUE(f.m().GetFarmTileAt(p.x, p.y)->isSprinkled);
    // Grass stays dry; a cell tilled later is watered from the next frame on.
    auto grass = f.m().GetFarmTileAt(2, 3);
    ASSERT_FALSE(grass->isDirt);
    f.b.Step();
    EXPECT_FALSE(grass->isWatered);
    grass->isDirt = true;
    f.b.Step();
    EXPECT_TRUE(grass->isWatered);
    auto dry = f.m().GetFarmTileAt(3, 2);
    // The mark stays while the water is taken away by hand. One frame wets the cell again, so
    // watering is repeated and not done once at placing.
    dry->isWatered = false;
    f.b.Step();
    EXPECT_TRUE(dry->isWatered);
}

TEST(SprinklerPattern, AMovedSprinklerTakesItsMarksAlong) {
    MachineFarm f;
    auto& s = f.Put<Sprinkler>("Sprinkler", 2, 3);
    ASSERT_TRUE(f.m().GetFarmTileAt(1, 3)->isSprinkled);
    s.transform().SetPosition(BuildingFarm::Centre(4, 3));
    // The cleared flag makes the next step scan again around the new position.
    s.scanned = false;  // as the move leaves it
    f.b.Step();
    EXPECT_FALSE(f.m().GetFarmTileAt(1, 3)->isSprinkled);
    EXPECT_TRUE(f.m().GetFarmTileAt(5, 3)->isSprinkled);
    // Cell (3, 3) neighbours both the old place (2, 3) and the new one (4, 3). It keeps its mark
    // only if the old marks are cleared before the new ones are set.
    EXPECT_TRUE(f.m().GetFarmTileAt(3, 3)->isSprinkled);
    // Four and not eight: the new cells replace the old list.
    EXPECT_EQ(s.indexPos.size(), 4u);
}

class TreeTapTest : public ::testing::Test {
protected:
    MachineFarm f;
    TreeTapController& NewTap() {
        engine::SceneObject& ob = f.scene().Instantiate(BuildingFarm::Rec("Tree Tap")->templateBuildingObject,
                                                        BuildingFarm::Centre(2, 3), engine::Quaternion::identity());
        f.b.Step();
        return *ob.GetComponent<TreeTapController>();
    }
};

TEST_F(TreeTapTest, OnAYoungTreeItWaitsFadedThenFillsIn900Seconds) {
    TreeTapController& tap = NewTap();
    tap.SetProduceItem(BuildingFarm::ItemOf("sap"));
    tap.SetWaitingForTree(true, false);
    tap.timer = 0.0f;
    f.b.farm().world().SetFrameSeconds(0.125);
    // 400 steps of 0.125 s are 50 s, yet the timer below stays at exactly 0 while the tap waits.
    f.b.Step(400);
    EXPECT_FLOAT_EQ(tap.spriteRenderer->color().a, 0.65f);
    EXPECT_FALSE(tap.filled);
    EXPECT_EQ(tap.timer, 0.0f);
    tap.SetWaitingForTree(false, false);
    EXPECT_FLOAT_EQ(tap.spriteRenderer->color().a, 1.0f);
    // 900 s are 7200 steps of 0.125 s. After 7190 the tap stands at 898.75 s, and the 20 below
    // bring it to 901.25 s.
    f.b.Step(7190);
    EXPECT_FALSE(tap.filled);
    f.b.Step(20);
    EXPECT_TRUE(tap.filled);
    f.b.Step();
    EXPECT_TRUE(tap.popupMain->activeSelf());
    EXPECT_TRUE(tap.filledRenderer->enabled());
}

TEST_F(TreeTapTest, RemovedHalfFullItYieldsOneAndWithoutAProductNothing) {
    TreeTapController& tap = NewTap();
    tap.HarvestTap();
    f.b.Step();
    EXPECT_EQ(f.Dropped("sap"), 0);
    tap.SetProduceItem(BuildingFarm::ItemOf("sap"));
    // With the product set but filled still false, half the fill time on the timer is enough for
    // one sap.
    tap.timer = TreeTapController::tapFillTime / 2;
    tap.HarvestTap();
    f.b.Step();
    EXPECT_EQ(f.Dropped("sap"), 1);
}

TEST_F(TreeTapTest, RestoredFullItShowsTheBucketAndItsDripStaysHiddenAfterCollection) {
    TreeTapController& tap = NewTap();
    tap.SetFilled(true);
    f.b.Step();
    EXPECT_TRUE(tap.filledRenderer->object().activeSelf());
    EXPECT_TRUE(tap.filledRenderer->enabled());
    EXPECT_FALSE(tap.dripRenderer->object().activeSelf());
    tap.HarvestTap();
    f.b.Step();
    EXPECT_FALSE(tap.filled);
    EXPECT_FALSE(tap.filledRenderer->enabled());
    EXPECT_FALSE(tap.dripRenderer->object().activeSelf());
}

TEST(FishTrapTest, ItDrawsTheNextCatchTimeWhenItFillsAndDropsItsCatch) {
    MachineFarm f;
    auto& trap = f.Put<FishTrap>("Fish Trap", 5, 3);
    ASSERT_FALSE(trap.fishItemsToProduce.empty());
    EXPECT_GE(trap.targetCatchTime, FishTrap::kCatchMin);
    EXPECT_LE(trap.targetCatchTime, FishTrap::kCatchMax);
    // A drawn time would make the test long, so 1 s is set by hand and the 1.2 s run passes it.
    trap.targetCatchTime = 1.0f;
    f.Run(1.2f);
    ASSERT_TRUE(trap.filled);
    EXPECT_GE(trap.targetCatchTime, FishTrap::kCatchMin);
    // The run went on after the catch, so a timer at exactly 0 shows that it stands still while
    // the trap is full.
    EXPECT_EQ(trap.catchTimer, 0.0f);
    EXPECT_TRUE(trap.popupMain->activeSelf());
    // The Id is read before the harvest, so a later change of pickedFishIndex cannot alter what is
    // looked for.
    const std::string caught = trap.fishItemsToProduce[static_cast<std::size_t>(trap.pickedFishIndex)]->Id;
    trap.HarvestTrap();
    f.Run(0.5f);
    EXPECT_EQ(f.Made(caught), 1);
    EXPECT_FALSE(trap.filled);
    EXPECT_GT(trap.catchTimer, 0.0f) << "fishing resumes at once";
    EXPECT_FALSE(trap.popupMain->activeSelf());
}

}  // namespace

// The road of a task: the walking target of each task, the walking speed, following a path in
// physics steps (the slowdown into its end, facing), and walking real paths of the path finder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/physics/Body.h"
#include "engine/render/Sprite.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "tests/game/workers/WorkerFarm.h"

using engine::Vec2;
using engine::Vec3;

// Drives one worker on a small test farm and checks where it walks, how fast, and when the walk
// turns into work. SetTask records the task, WalkingTarget turns it into a point, and PathMovement
// follows the waypoints and starts the work at the last one by invoking AnimationTime. Some tests
// call these steps by hand to check single numbers, others run frames until a condition holds.
// Tiles go in and Rescan is called before SetTask, so that the path is found on the changed map.
TEST(WorkerWalk, EachTaskWalksToItsOwnSpot) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    engine::SceneObject& item = w.Drop("wheat", 2.25f, 3.75f);
    const Vec3 market = w.Storage().transform().position();
    struct Case {
        const char* name;
        TasksToAccomplish task;
        Vec2 target;
        bool bottomShore;
        bool withItem;
        bool holding;
        std::optional<Vec3> expected;
    };
    // Water aims at the middle of the cell, so {3, 4} gives (3.5, 4.5), while a building is
    // approached 0.2 above the cell's lower edge. Supply ignores its cell and goes by the
    // storage's position. Carry ignores its cell too: it gives the item's position, (0, 0, 0) when
    // something is already held, and no target when there is neither.
    const Case cases[] = {
        {"water", TasksToAccomplish::Water, {3, 4}, false, false, false, Vec3(3.5f, 4.5f, 0)},
        {"building", TasksToAccomplish::GoToBuilding, {3, 4}, false, false, false, Vec3(3.5f, 4.2f, 0)},
        {"bottom shore", TasksToAccomplish::FillCan, {5, 1}, true, false, false, Vec3(5.5f, 1.875f, 0)},
        {"shore", TasksToAccomplish::FillCan, {5, 1}, false, false, false, Vec3(5.5f, 1.5f, 0)},
        {"supply", TasksToAccomplish::Supply, {1, 1}, false, false, false, Vec3(market.x + 0.5f, market.y + 0.2f, 0)},
        {"carry", TasksToAccomplish::Carry, {5, 1}, false, true, false, Vec3(2.25f, 3.75f, 0)},
        {"carry, hands full", TasksToAccomplish::Carry, {5, 1}, false, false, true, Vec3(0, 0, 0)},
        {"carry, item gone", TasksToAccomplish::Carry, {5, 1}, false, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        g.objectsHeld.clear();
        if (c.holding) g.objectsHeld.push_back({WorkerFarm::ItemOf("wheat"), {}});
        g.SetTask(c.target, c.task, 1.0f, nullptr, nullptr, nullptr, &w.Storage(),
                  c.withItem ? std::vector<engine::Ref<engine::SceneObject>>{engine::Ref<engine::SceneObject>(item)}
                             : std::vector<engine::Ref<engine::SceneObject>>{});
        // Set after SetTask so that WalkingTarget sees the case's own value, whatever SetTask did
        // to the flag. It lifts the target's y from 1.5 to 1.875.
        g.bottomSideShore = c.bottomShore;
        const std::optional<Vec3> target = g.WalkingTarget();
        ASSERT_EQ(target.has_value(), c.expected.has_value()) << c.name;
        if (target) {
            EXPECT_EQ(*target, *c.expected) << c.name;
        }
    }
    EXPECT_EQ(item.tag(), Manager::tag_Untagged) << "an item on a carry trip is taken off the list of others";
}

TEST(WorkerWalk, SpeedGrowsWithUpgradesAndFloorsAndTheLeafKindsSlowWithEachItem) {
    struct Case {
        float walk;
        int speedLevel;
        float speedAdd;
        bool letucce;
        int held;
        float expected;
    };
    // The factors multiply: 6% per level, then the floor's share, so level 2 with 0.1 gives 1.12 *
    // 1.1 = 1.232. With letucceMan each held item multiplies the speed by 0.7, but not below 0.45:
    // three items would give 0.343 and end at 0.45. That limit counts only while something is
    // held, so a base of 0.4 rises to 0.45 with one item and stays 0.4 with none.
    const Case cases[] = {
        {1.0f, 0, 0.0f, false, 0, 1.0f},  {1.0f, 1, 0.0f, false, 0, 1.06f}, {1.0f, 2, 0.0f, false, 0, 1.12f},
        {1.0f, 3, 0.0f, false, 0, 1.18f}, {1.0f, 0, 0.1f, false, 0, 1.1f},  {1.0f, 2, 0.1f, false, 0, 1.232f},
        {1.0f, 0, 0.0f, true, 1, 0.7f},   {1.0f, 0, 0.0f, true, 2, 0.49f},  {1.0f, 0, 0.0f, true, 3, 0.45f},
        {0.4f, 0, 0.0f, true, 1, 0.45f},  {0.4f, 0, 0.0f, true, 0, 0.4f},   {1.0f, 0, 0.0f, false, 3, 1.0f},
    };
    for (const Case& c : cases) {
        LittleGuy g;
        g.walkSpeed = c.walk;
        g.levelup_SpeedUpgradeLevel = c.speedLevel;
        g.speedAdd = c.speedAdd;
        g.letucceMan = c.letucce;
        g.objectsHeld.resize(static_cast<std::size_t>(c.held));
        EXPECT_NEAR(g.WalkingSpeed(), c.expected, 1e-6f) << c.walk << " level " << c.speedLevel << " add " << c.speedAdd
                                                         << " holding " << c.held;
    }
}

TEST(WorkerWalk, TheLastStepSlowsIntoTheEndAndStartsTheWork) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    g.SetTask({1, 3}, TasksToAccomplish::Water, 1.5f);
    g.taskCompleted = false;
    const float dt = 0.02f;

    // A waypoint beyond reach: a full step toward it, facing the target.
    g.path.vectorPath = {Vec3(3.5f, 3.5f, 0), Vec3(1.5f, 3.5f, 0)};
    g.hasPath = true;
    g.PathMovement(Vec3(3.5f, 3.5f, 0));
    EXPECT_NEAR(g.rb2D->pendingMove()->x, 3.5f - dt, 1e-6f);
    EXPECT_TRUE(g.Flipped());
    EXPECT_TRUE(g.move);
    // The first waypoint is where the worker stands, so it is passed over in the same call and the
    // step already heads for the second.
    EXPECT_EQ(g.CurrentWaypoint(), 1);

    // The last waypoint 0.1 away: sqrt(0.1 / 0.2) of a step, toward it.
    g.path.vectorPath = {Vec3(3.0f, 3.5f, 0), Vec3(3.6f, 3.5f, 0)};
    // Puts the worker on the last waypoint directly. The step is then about 0.707 * 0.02 = 0.0141,
    // and 0.1 is near enough to count as arrived, so the same call also ends the walk and starts
    // the work.
    g.currentWaypoint = 1;
    g.PathMovement(Vec3(3.5f, 3.5f, 0));
    EXPECT_NEAR(g.rb2D->pendingMove()->x - 3.5f, std::sqrt(0.5f) * dt, 1e-6f);
    EXPECT_NEAR(g.rb2D->pendingMove()->y, 3.5f, 1e-6f);
    EXPECT_TRUE(g.reachedEndOfPath);
    EXPECT_FALSE(g.hasPath);
    EXPECT_EQ(g.CurrentWaypoint(), 0);
    EXPECT_FALSE(g.move);
    EXPECT_FALSE(g.calcPath);
    EXPECT_TRUE(g.IsInvoking("AnimationTime"));
    EXPECT_TRUE(g.anim->GetBool("watering"));
}

TEST(WorkerWalk, APathGoesAroundAFenceAndTheWorkStartsAtTheTarget) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    auto fence = std::make_shared<engine::Tile>("fence", engine::Sprite::Placeholder("fence"));
    // Six tiles close column 4 from y = -1 to y = 4, which leaves y = 5 as the first open row
    // above the fence.
    for (int y = -1; y <= 4; ++y) w.m().buildingTilemap->SetTile(engine::Vec3i(4, y, 0), fence);
    w.Rescan();
    g.SetTask({6, 2}, TasksToAccomplish::Water, 1.5f);
    bool crossed = false;
    // The condition doubles as a probe: whenever it is asked, it also notes whether the worker is
    // inside the column. Everything below y = 5 counts, so only a way over the top leaves crossed
    // false.
    const int frames = w.RunUntil([&] {
        const Vec3 p = g.transform().position();
        // The worker's body may brush the fence's edge, never stand in it.
        crossed = crossed || (std::floor(p.x) == 4.0f && p.y < 5.0f && p.x > 4.05f && p.x < 4.95f);
        return g.IsInvoking("AnimationTime");
    });
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(crossed);
    const Vec3 p = g.transform().position();
    EXPECT_NEAR(p.x, 6.5f, 0.2f);
    EXPECT_NEAR(p.y, 2.5f, 0.2f);
    EXPECT_GT(g.path.nodes.size(), 6u) << "around the fence, not straight through";
    ASSERT_GT(w.RunUntilIdle(g), 0);
    EXPECT_TRUE(w.Cell(6, 2)->isWatered);
    EXPECT_EQ(g.levelup_ExpValue, 3);
}

TEST(WorkerWalk, AnUnreachableTargetIsWalkedToItsNearestNodeAndWorkedThere) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    auto block = std::make_shared<engine::Tile>("block", engine::Sprite::Placeholder("block"));
    w.m().buildingTilemap->SetTile(engine::Vec3i(2, 2, 0), block);
    w.Rescan();
    g.SetTask({2, 2}, TasksToAccomplish::Water, 1.5f);
    ASSERT_GT(w.RunUntil([&] { return g.IsInvoking("AnimationTime"); }), 0);
    EXPECT_TRUE(g.path.partial);
    const Vec3 p = g.transform().position();
    // Centres of neighbouring cells lie 1 apart, or about 1.41 across a corner, so 1.5 accepts the
    // cells around the block and not a centre two cells away.
    EXPECT_LT(std::hypot(p.x - 2.5f, p.y - 2.5f), 1.5f) << "next to the target's cell";
    ASSERT_GT(w.RunUntilIdle(g), 0);
    EXPECT_TRUE(w.Cell(2, 2)->isWatered) << "the effect lands on the task's own cell";
    EXPECT_EQ(g.levelup_ExpValue, 3);
}

TEST(WorkerWalk, TheCellsUnderfootGiveTheFloorBonusAndTheFootstepGround) {
    WorkerFarm w;
    LittleGuy& g = w.guy();
    w.Cell(2, 3)->floorData = std::make_shared<Manager::BuildingRefInTile>();
    g.SetTask({1, 3}, TasksToAccomplish::Water, 1.5f);
    ASSERT_GT(w.RunUntil([&] { return g.lastTile == engine::Vec2i(2, 3); }), 0);
    EXPECT_FLOAT_EQ(g.speedAdd, 0.1f);
    EXPECT_FALSE(g.onDirt);
    ASSERT_GT(w.RunUntilIdle(g), 0);
    EXPECT_FLOAT_EQ(g.speedAdd, 0.1f) << "the bonus stays off the floor";
    g.SetTask({3, 2}, TasksToAccomplish::Water, 1.5f);
    ASSERT_GT(w.RunUntil([&] { return g.lastTile == engine::Vec2i(3, 2); }), 0);
    EXPECT_TRUE(g.onDirt);
    EXPECT_EQ(g.currentData, w.Cell(3, 2));
}

TEST(WorkerWalk, TheRefillSpotIsTheNearestShoreAndItsSidesSetTheFacing) {
    WorkerFarm w;
    Manager& m = w.m();
    LittleGuy& g = w.guy();
    const auto shore = [](int x, int y, SideOfShore side, bool bottom) {
        auto cell = std::make_shared<Manager::FarmTileData>();
        cell->tilePos = {x, y};
        return Manager::ShorlineWaterTile{cell, side, bottom};
    };
    // Seen from x = 4, the first tile is 4 away and the second 1, so the second wins. It has no
    // side set, yet the flag raised by the first is not lowered again.
    m.allShorelineWaterTiles = {shore(0, 0, SideOfShore::Left, false), shore(3, 0, SideOfShore::NotSet, true)};
    EXPECT_EQ(m.GetClosestShoreWaterTile({4, 0, 0}, &g), engine::Vec3i(3, 0, 0));
    EXPECT_TRUE(g.shoreSideSet) << "raised by the farther one, visited first";
    EXPECT_FALSE(g.wateringCanForceFlipDirection);
    EXPECT_TRUE(g.bottomSideShore);
    m.allShorelineWaterTiles = {shore(6, 2, SideOfShore::Right, false)};
    // Cleared by hand, since the search left shoreSideSet raised above; otherwise the next check
    // would pass on the old value.
    g.shoreSideSet = g.bottomSideShore = false;
    EXPECT_EQ(m.GetClosestShoreWaterTile({4, 0, 0}, &g), engine::Vec3i(6, 2, 0));
    EXPECT_TRUE(g.shoreSideSet && g.wateringCanForceFlipDirection);
    m.allShorelineWaterTiles.clear();
    // The origin can also be a real shore cell, as in the first list, so the result alone does not
    // tell a caller that there is no shore.
    EXPECT_EQ(m.GetClosestShoreWaterTile({4, 0, 0}, nullptr), engine::Vec3i(0, 0, 0)) << "no shore: the origin";
}

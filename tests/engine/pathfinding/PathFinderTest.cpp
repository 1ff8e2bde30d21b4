/*
 * Drives path requests through whole frames: agents queue searches, stepping the world runs the
 * pending scan, due region updates and searches, and callbacks then receive the paths. Most tests
 * share one small farm whose walls live in a plain set, which the grid reads through a walkability
 * callback. Editing that set changes no route until a scan or region update reads the cells again.
 * Tests therefore change the walls, ask for a rescan, ask for a path, step a frame and only then
 * look at the result.
 */
#include "engine/pathfinding/PathFinder.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vec3.h"
#include "engine/pathfinding/Path.h"
#include "engine/pathfinding/Seeker.h"

namespace engine {
namespace {

// A 10 x 6 farm at the origin whose walls are world cells, with one path finder and two agents.
struct Farm {
    // Frames last 0.01 s by default. The region update test counts on this: its 0.02 s delay falls
    // due on the second step.
    TestWorld world{0.01};
    std::set<std::pair<int, int>> walls;
    // Counts cells asked about, not whole scans, so one full scan of the farm adds 60.
    int scans = 0;
    PathFinder* finder = nullptr;
    Seeker* a = nullptr;
    Seeker* b = nullptr;

    Farm() {
        auto& o = world.scene().CreateObject("AStar");
        finder = &o.AddComponent<PathFinder>();
        finder->SetGrid({0.0f, 0.0f, 0.0f}, 10, 6);
        // The callback captures this, so a Farm must stay where it was built for as long as its
        // finder can scan.
        finder->SetWalkabilityProvider([this](const GridNodeCell& c) {
            ++scans;
            return walls.count({c.cell.x, c.cell.y}) == 0;
        });
        a = &world.scene().CreateObject("GuyA").AddComponent<Seeker>();
        b = &world.scene().CreateObject("GuyB").AddComponent<Seeker>();
    }
};

// Compares cell coordinates, not world positions, and returns false for a path without nodes.
bool PassesThrough(const Path& p, int x, int y) {
    for (const GridNode& n : p.nodes)
        if (n.coord.x == x && n.coord.y == y) return true;
    return false;
}

TEST(PathFinder, IsScanningFromTheCallUntilTheNextUpdate) {
    Farm f;
    // Settles the grid first, so that the count reset below measures only the scan asked for here.
    f.world.StepFrame();
    EXPECT_FALSE(f.finder->IsScanning());
    f.scans = 0;
    f.finder->Scan();
    EXPECT_TRUE(f.finder->IsScanning());
    EXPECT_EQ(f.scans, 0);  // nothing is scanned inside the call
    f.world.StepFrame();
    EXPECT_FALSE(f.finder->IsScanning());
    // 10 x 6 cells, each asked about once.
    EXPECT_EQ(f.scans, 60);

    // A scan asked for by a path callback (inside this frame's update) finishes next frame.
    bool scanningAfterCallback = false;
    f.a->StartPath({0.5f, 0.5f, 0.0f}, {3.5f, 0.5f, 0.0f}, [&](const Path&) { f.finder->Scan(); });
    f.world.StepFrame();
    scanningAfterCallback = f.finder->IsScanning();
    EXPECT_TRUE(scanningAfterCallback);
    f.world.StepFrame();
    EXPECT_FALSE(f.finder->IsScanning());
}

TEST(PathFinder, RequestsMadeDuringAScanSeeTheScannedLayout) {
    Farm f;
    f.world.StepFrame();
    Path got;
    f.a->StartPath({0.5f, 0.5f, 0.0f}, {4.5f, 0.5f, 0.0f}, [&](const Path& p) { got = p; });
    f.world.StepFrame();
    EXPECT_FALSE(PassesThrough(got, 2, 1));

    for (int y = 0; y < 5; ++y) f.walls.insert({2, y});  // a wall with a gap at the top
    f.finder->Scan();
    // Asked after Scan() but before the step, while the grid still holds the layout without the
    // wall. The scan has to run before the search, or the route would go straight through column
    // 2.
    f.a->StartPath({0.5f, 0.5f, 0.0f}, {4.5f, 0.5f, 0.0f}, [&](const Path& p) { got = p; });
    f.world.StepFrame();
    EXPECT_FALSE(got.error);
    // The wall fills (2, 0) to (2, 4), so (2, 5) is the only cell left where a path can cross
    // column 2.
    EXPECT_TRUE(PassesThrough(got, 2, 5));
}

TEST(PathFinder, ResultsNeverArriveInsideStartPathAndFollowRequestOrder) {
    Farm f;
    std::vector<std::string> order;
    f.a->AddPathCallback([&](const Path&) { order.push_back("A registered"); });
    const int removed = f.a->AddPathCallback([&](const Path&) { order.push_back("A removed"); });
    f.a->RemovePathCallback(removed);
    f.b->AddPathCallback([&](const Path&) { order.push_back("B registered"); });

    // B asks first although A was created first, so the expected order below follows the requests
    // and not the agents.
    f.b->StartPath({0.5f, 0.5f, 0.0f}, {5.5f, 5.5f, 0.0f});
    f.a->StartPath({0.5f, 0.5f, 0.0f}, {1.5f, 1.5f, 0.0f}, [&](const Path&) { order.push_back("A stale"); });
    // A new request from the same agent replaces its waiting one, so "A stale" is never delivered.
    // A request's own callback also takes the place of the registered ones, which is why "A
    // registered" is missing below.
    f.a->StartPath({0.5f, 0.5f, 0.0f}, {2.5f, 2.5f, 0.0f}, [&](const Path& p) {
        order.push_back("A own");
        EXPECT_EQ(p.vectorPath.back(), (Vec3{2.5f, 2.5f, 0.0f}));
    });
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(f.a->IsSearching());
    f.world.StepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"B registered", "A own"}));
    EXPECT_FALSE(f.a->IsSearching());

    // Without a callback of its own the result goes to the registered ones.
    order.clear();
    f.a->StartPath({0.5f, 0.5f, 0.0f}, {2.5f, 2.5f, 0.0f});
    f.world.StepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"A registered"}));
    // A second step with no new request shows that a result is delivered once.
    f.world.StepFrame();
    EXPECT_EQ(order.size(), 1u);
}

TEST(PathFinder, ThrowingCallbackIsLoggedAndOthersStillRun) {
    Farm f;
    LogCapture capture;
    int later = 0;
    // Registered ahead of the counting callback, so the count proves that the loop goes on after
    // the throw.
    f.a->AddPathCallback([](const Path&) { throw std::runtime_error("worker broke"); });
    f.a->AddPathCallback([&](const Path&) { ++later; });
    f.b->StartPath({0.5f, 0.5f, 0.0f}, {1.5f, 0.5f, 0.0f}, [&](const Path&) { ++later; });
    f.a->StartPath({0.5f, 0.5f, 0.0f}, {1.5f, 0.5f, 0.0f});
    f.world.StepFrame();
    // One from A's second registered callback and one from B's own.
    EXPECT_EQ(later, 2);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "worker broke"));
}

TEST(PathFinder, RegionUpdateAfterItsDelayChangesTheRoute) {
    Farm f;
    for (int y = 1; y < 6; ++y) f.walls.insert({4, y});  // a wall with a gap at the bottom
    f.finder->Scan();
    f.world.StepFrame();
    Path got;
    // Captures got by reference, so each call overwrites the previous answer once a frame has run.
    auto ask = [&] { f.a->StartPath({1.5f, 4.5f, 0.0f}, {7.5f, 4.5f, 0.0f}, [&](const Path& p) { got = p; }); };
    ask();
    f.world.StepFrame();
    ASSERT_FALSE(got.partial);
    EXPECT_TRUE(PassesThrough(got, 4, 0));

    // The farmer opens a door in the wall; the rescan around it is due 0.02 s from now.
    f.walls.erase({4, 4});
    // Centred on the middle of cell (4, 4), the door.
    f.finder->UpdateGraphs(Bounds({4.5f, 4.5f, 0.0f}, {2.0f, 2.0f, 0.0f}), 0.02f);
    ask();
    f.world.StepFrame();  // +0.01 s: not yet
    EXPECT_TRUE(PassesThrough(got, 4, 0));
    // The door is gone from the wall set, but the graph still holds the old scan and treats its
    // cell as blocked.
    EXPECT_FALSE(f.finder->IsPathPossible(Vec3{4.5f, 4.5f, 0.0f}, Vec3{1.5f, 4.5f, 0.0f}));
    ask();
    f.world.StepFrame();  // +0.02 s: applied before the search
    EXPECT_TRUE(PassesThrough(got, 4, 4));
    EXPECT_FALSE(PassesThrough(got, 4, 0));
    // Straight along row 4 from (1, 4) to (7, 4): six steps of cost 1.
    EXPECT_NEAR(got.cost, 6.0f, 1e-5f);
    EXPECT_TRUE(f.finder->IsPathPossible(Vec3{4.5f, 4.5f, 0.0f}, Vec3{1.5f, 4.5f, 0.0f}));
}

TEST(PathFinder, RegionUpdateAskedDuringAFullScanIsSkipped) {
    Farm f;
    f.world.StepFrame();
    f.finder->Scan();
    f.walls.insert({3, 3});
    f.finder->UpdateGraphs(Bounds({3.5f, 3.5f, 0.0f}, {1.0f, 1.0f, 0.0f}), 0.0f);
    f.world.StepFrame();  // the scan sees the wall anyway
    f.scans = 0;
    f.world.StepFrames(5);
    // Had the region update been kept, one of these frames would have asked about its cells again
    // and raised the count.
    EXPECT_EQ(f.scans, 0);
    EXPECT_FALSE(f.finder->GetNearest({3.5f, 3.5f, 0.0f}, false).index < 0);
    // Passing false lets the lookup return the blocked node itself, so its walkability can be
    // read.
    EXPECT_FALSE(f.finder->graph().IsWalkable(f.finder->GetNearest({3.5f, 3.5f, 0.0f}, false).index));
}

TEST(PathFinder, BadRequestsGiveErrorResultsAndWalledTargetsPartialPaths) {
    Farm f;
    Path got;
    // x = 50 lies far beyond the 10 cells of the grid. The failure arrives as a result through the
    // callback, not as an exception out of the frame.
    f.a->StartPath({0.5f, 0.5f, 0.0f}, {50.0f, 0.5f, 0.0f}, [&](const Path& p) { got = p; });
    EXPECT_NO_THROW(f.world.StepFrame());
    EXPECT_TRUE(got.error);
    EXPECT_NE(got.errorLog.find("outside the grid"), std::string::npos);

    // A walled-in target is not an error: the worker walks to the nearest reachable node.
    for (int x = 6; x < 9; ++x)
        for (int y = 1; y < 4; ++y)
            if (x != 7 || y != 2) f.walls.insert({x, y});
    // The walls form a ring of eight cells around (7, 2), which stays walkable itself but cannot
    // be reached.
    f.finder->Scan();
    f.a->StartPath({0.5f, 2.5f, 0.0f}, {7.5f, 2.5f, 0.0f}, [&](const Path& p) { got = p; });
    f.world.StepFrame();
    EXPECT_FALSE(got.error);
    EXPECT_TRUE(got.partial);
    // Two cells left of the target, just outside the ring on the side the agent comes from.
    EXPECT_EQ(got.nodes.back().coord, (Vec2i{5, 2}));
}

TEST(PathFinder, RequestWithoutAPathFinderGetsAnErrorResultNextFrame) {
    TestWorld empty;
    auto& s = empty.scene().CreateObject("Lonely").AddComponent<Seeker>();
    Path lonely;
    s.StartPath({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, [&](const Path& p) { lonely = p; });
    // Still the default value: even this failure is not reported inside StartPath.
    EXPECT_FALSE(lonely.error);
    empty.StepFrame();
    EXPECT_TRUE(lonely.error);
    EXPECT_EQ(lonely.errorLog, "No path finder in the scene");
}

TEST(PathFinder, ActiveIsTheFirstOneCreated) {
    TestWorld world;
    // A new world starts without an active finder, whatever earlier worlds held.
    EXPECT_EQ(PathFinder::active(), nullptr);
    auto& first = world.scene().CreateObject("First").AddComponent<PathFinder>();
    world.scene().CreateObject("Second").AddComponent<PathFinder>();
    EXPECT_EQ(PathFinder::active(), &first);
}

}  // namespace
}  // namespace engine

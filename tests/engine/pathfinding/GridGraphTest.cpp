#include "engine/pathfinding/GridGraph.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"

namespace engine {
namespace {

// A 6 x 4 graph at (-2, -1) whose walls are a set of world cells.
struct WalledGraph {
    std::set<std::pair<int, int>> walls;
    GridGraph graph{{-2.0f, -1.0f, 0.0f}, 6, 4};
    int asked = 0;

    WalledGraph() {
        graph.SetWalkabilityProvider([this](const GridNodeCell& c) {
            ++asked;
            return walls.count({c.cell.x, c.cell.y}) == 0;
        });
    }
    int Index(int worldX, int worldY) const { return graph.IndexOf({worldX + 2, worldY + 1}); }
};

TEST(GridGraph, NodeCentresSitAtCellCentresAndCellsAreFloored) {
    WalledGraph g;
    std::set<std::pair<int, int>> seen;
    g.graph.SetWalkabilityProvider([&](const GridNodeCell& c) {
        EXPECT_EQ(c.centre.x, static_cast<float>(c.cell.x) + 0.5f);
        EXPECT_EQ(c.centre.y, static_cast<float>(c.cell.y) + 0.5f);
        seen.insert({c.cell.x, c.cell.y});
        return true;
    });
    g.graph.Scan();
    EXPECT_EQ(seen.size(), 24u);
    EXPECT_TRUE(seen.count({-2, -1}) && seen.count({3, 2}));
    EXPECT_EQ(g.graph.Node(0).position, (Vec3{-1.5f, -0.5f, 0.0f}));
    EXPECT_EQ(g.graph.GetNearest({-1.01f, -0.99f, 0.0f}, false).coord, (Vec2i{0, 0}));
    EXPECT_EQ(g.graph.GetNearest({-0.99f, 0.0f, 0.0f}, false).coord, (Vec2i{1, 1}));
    EXPECT_THROW(g.graph.Node(24), std::out_of_range);
    EXPECT_THROW(g.graph.IsWalkable(-1), std::out_of_range);
}

TEST(GridGraph, AreasFollowWallsAndRegionUpdates) {
    WalledGraph g;
    for (int y = -1; y < 3; ++y) g.walls.insert({1, y});  // a full wall down column x = 1
    g.graph.Scan();
    EXPECT_EQ(g.graph.areaCount(), 2);
    EXPECT_FALSE(g.graph.IsPathPossible(g.Index(-2, 0), g.Index(3, 0)));
    EXPECT_TRUE(g.graph.IsPathPossible(g.Index(-2, 0), g.Index(0, 2)));
    EXPECT_FALSE(g.graph.IsPathPossible(g.Index(1, 0), g.Index(1, 0)));  // a wall reaches nothing

    // Opening one cell joins the two sides; only the box is asked again.
    g.walls.erase({1, 2});
    g.asked = 0;
    EXPECT_TRUE(g.graph.UpdateRegion({1.2f, 2.1f, 0.0f}, {1.8f, 2.9f, 0.0f}));
    EXPECT_EQ(g.asked, 1);
    EXPECT_TRUE(g.graph.IsPathPossible(g.Index(-2, 0), g.Index(3, 0)));
    EXPECT_EQ(g.graph.areaCount(), 1);

    // A box that changes nothing reports so; a box off the graph asks nobody.
    EXPECT_FALSE(g.graph.UpdateRegion({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f}));
    g.asked = 0;
    EXPECT_FALSE(g.graph.UpdateRegion({10.0f, 10.0f, 0.0f}, {12.0f, 12.0f, 0.0f}));
    EXPECT_EQ(g.asked, 0);
}

TEST(GridGraph, ManyRegionUpdatesThenAQueryAnswerAsAFreshScan) {
    // Buildings placed and taken away one region update each; at checkpoints every area answer
    // is compared with a graph scanned afresh over the same walls.
    std::mt19937 rng(5u);
    std::set<std::pair<int, int>> walls;
    auto provider = [&walls](const GridNodeCell& c) { return walls.count({c.cell.x, c.cell.y}) == 0; };
    GridGraph graph({0.0f, 0.0f, 0.0f}, 30, 20);
    graph.SetWalkabilityProvider(provider);
    graph.Scan();
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k < 60; ++k) {
            const int x = static_cast<int>(rng() % 30), y = static_cast<int>(rng() % 20);
            const int w = 1 + static_cast<int>(rng() % 3), h = 1 + static_cast<int>(rng() % 3);
            const bool place = rng() % 3 != 0;
            for (int i = x; i < x + w; ++i)
                for (int j = y; j < y + h; ++j) {
                    if (place) walls.insert({i, j});
                    else walls.erase({i, j});
                }
            const auto version = graph.version();
            const bool changed = graph.UpdateRegion({x + 0.1f, y + 0.1f, 0.0f}, {x + w - 0.1f, y + h - 0.1f, 0.0f});
            EXPECT_EQ(graph.version(), changed ? version + 1 : version);
        }
        SCOPED_TRACE(round);
        GridGraph fresh({0.0f, 0.0f, 0.0f}, 30, 20);
        fresh.SetWalkabilityProvider(provider);
        fresh.Scan();
        // Each round's first question needs the areas: reachability, nearest in an area, or
        // the areas themselves; then every answer is compared.
        const Vec3 probe{static_cast<float>(rng() % 300) / 10.0f, static_cast<float>(rng() % 200) / 10.0f, 0.0f};
        auto reachability = [&] {
            const int n = fresh.nodeCount();
            for (int i = 0; i < n; ++i) {
                const int j = (i * 37 + 11) % n;
                ASSERT_EQ(graph.IsPathPossible(i, j), fresh.IsPathPossible(i, j)) << "nodes " << i << ", " << j;
            }
        };
        auto nearest = [&] {
            for (int area = 1; area <= fresh.areaCount(); ++area) {
                std::vector<int> ties, freshTies;
                ASSERT_EQ(graph.NearestInArea(probe, area, &ties), fresh.NearestInArea(probe, area, &freshTies));
                ASSERT_EQ(ties, freshTies);
            }
        };
        auto areas = [&] {
            ASSERT_EQ(graph.areaCount(), fresh.areaCount());
            for (int i = 0; i < fresh.nodeCount(); ++i) ASSERT_EQ(graph.Area(i), fresh.Area(i)) << "node " << i;
        };
        if (round % 3 == 0) reachability();
        if (round % 3 == 1) nearest();
        areas();
        reachability();
        nearest();
    }
}

TEST(GridGraph, GetNearestWalkableTakesNearestCentreThenLowerIndex) {
    WalledGraph g;
    g.walls = {{0, 0}};
    g.graph.Scan();
    // On the wall centre: four straight neighbours tie; the lowest index is the one below.
    const GridNode n = g.graph.GetNearest({0.5f, 0.5f, 0.0f}, true);
    EXPECT_EQ(n.index, g.Index(0, -1));
    EXPECT_EQ(n.position, (Vec3{0.5f, -0.5f, 0.0f}));
    // Nudged right, the right neighbour is nearer.
    EXPECT_EQ(g.graph.GetNearest({0.7f, 0.5f, 0.0f}, true).index, g.Index(1, 0));
    // Unfiltered it is the wall's own node.
    EXPECT_EQ(g.graph.GetNearest({0.5f, 0.5f, 0.0f}, false).index, g.Index(0, 0));
    // Far off the grid the clamped corner node is nearest.
    EXPECT_EQ(g.graph.GetNearest({100.0f, -50.0f, 0.0f}, true).index, g.Index(3, -1));

    g.walls.clear();
    for (int x = -2; x < 4; ++x)
        for (int y = -1; y < 3; ++y) g.walls.insert({x, y});
    g.graph.Scan();
    EXPECT_FALSE(g.graph.GetNearest({0.5f, 0.5f, 0.0f}, true).valid());
    EXPECT_EQ(g.graph.areaCount(), 0);
}

TEST(GridGraph, ThrowingProviderLeavesTheGraphAsItWas) {
    WalledGraph g;
    g.walls = {{0, 0}};
    g.graph.Scan();
    const auto version = g.graph.version();
    g.graph.SetWalkabilityProvider([](const GridNodeCell& c) -> bool {
        if (c.coord.x == 3) throw std::runtime_error("collider query failed");
        return false;
    });
    EXPECT_THROW(g.graph.Scan(), std::runtime_error);
    EXPECT_THROW(g.graph.UpdateRegion({-2.0f, -1.0f, 0.0f}, {4.0f, 3.0f, 0.0f}), std::runtime_error);
    EXPECT_EQ(g.graph.version(), version);
    EXPECT_FALSE(g.graph.IsWalkable(g.Index(0, 0)));
    EXPECT_TRUE(g.graph.IsWalkable(g.Index(1, 0)));
    EXPECT_EQ(g.graph.areaCount(), 1);
}

TEST(GridGraph, RefusesBadSizes) {
    EXPECT_THROW(GridGraph({}, 0, 5), std::invalid_argument);
    EXPECT_THROW(GridGraph({}, 5, -1), std::invalid_argument);
    EXPECT_THROW(GridGraph({}, 100000, 100000), std::invalid_argument);
    GridGraph g({}, 2, 2);
    EXPECT_FALSE(g.scanned());
    EXPECT_FALSE(g.IsWalkable(0));  // nothing is walkable before the first scan
    g.Scan();
    EXPECT_TRUE(g.IsWalkable(0));
}

}  // namespace
}  // namespace engine

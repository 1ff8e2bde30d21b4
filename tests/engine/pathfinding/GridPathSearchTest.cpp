/*
 * Checks the grid search in two ways: against an independent Dijkstra on many random grids, and on
 * small drawn maps that each isolate one rule. AsciiGrid turns text into a scanned graph,
 * BruteForceCosts gives the true cost from one start to every node, and CheckSteps walks a
 * returned path and adds up its cost again. Legal moves, the reported cost and optimality are thus
 * tested separately. An unreachable target is expected to give a partial path, while a request
 * that can't be started at all gives an error result.
 */
#include "engine/pathfinding/GridPathSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/Path.h"

namespace engine {
namespace {

// A graph drawn from text rows, top row first: '#' is a wall, anything else floor.
struct AsciiGrid {
    // Declared before the graph because the graph's callback reads it: it is built first and
    // destroyed last.
    std::vector<std::string> rows;
    GridGraph graph;

    // The callback keeps this, so the object has to stay where it was built. The text needs at
    // least one row, and all rows the same length, since the width is taken from the first.
    explicit AsciiGrid(std::vector<std::string> r, Vec3 origin = {}) : rows(std::move(r)) {
        graph.SetDimensions(origin, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        // Text runs top down but y grows upwards, so the row is flipped: with 3 rows, y = 0 reads
        // rows[2], the last line.
        graph.SetWalkabilityProvider([this](const GridNodeCell& c) {
            return rows[rows.size() - 1 - static_cast<std::size_t>(c.coord.y)][static_cast<std::size_t>(c.coord.x)] != '#';
        });
        // Until the first scan no node counts as walkable.
        graph.Scan();
    }
    // Centre of the node at column x, row y (row 0 is the bottom text row).
    Vec3 At(int x, int y) const { return graph.Node(graph.IndexOf({x, y})).position; }
};

// Plain O(n^2) Dijkstra over the same moves, as the reference for the search.
std::vector<double> BruteForceCosts(const GridGraph& g, int start) {
    // Nodes are numbered row by row, index = y * w + x; the code below splits and rebuilds indices
    // by that rule.
    const int n = g.nodeCount(), w = g.width(), d = g.depth();
    // Infinity marks a node not reached, and callers test for it with isfinite. The start gets 0
    // without a walkability check, so it must be walkable.
    std::vector<double> dist(static_cast<std::size_t>(n), std::numeric_limits<double>::infinity());
    std::vector<bool> done(static_cast<std::size_t>(n), false);
    dist[static_cast<std::size_t>(start)] = 0;
    for (;;) {
        int best = -1;
        // Takes the cheapest open node, the lowest index among equals. When only infinite ones
        // remain, the rest can't be reached and the loop ends.
        for (int i = 0; i < n; ++i)
            if (!done[i] && std::isfinite(dist[i]) && (best < 0 || dist[i] < dist[best])) best = i;
        if (best < 0) break;
        done[best] = true;
        const int x = best % w, y = best / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= d) continue;
                if (!g.IsWalkable(ny * w + nx)) continue;
                // A diagonal step needs both cells beside it open: from (0,0) to (1,1), both (1,0)
                // and (0,1).
                if (dx && dy && (!g.IsWalkable(y * w + nx) || !g.IsWalkable(ny * w + x))) continue;
                const double c = dist[best] + ((dx && dy) ? std::sqrt(2.0) : 1.0);
                // Finished nodes need no check here: step costs are positive, so a later node
                // can't improve them.
                if (c < dist[ny * w + nx]) dist[ny * w + nx] = c;
            }
    }
    return dist;
}

// Every step is to a walkable 8-neighbour without cutting a corner; returns the summed cost.
double CheckSteps(const GridGraph& g, const Path& p) {
    double total = 0;
    for (std::size_t i = 0; i < p.nodes.size(); ++i) {
        EXPECT_TRUE(g.IsWalkable(p.nodes[i].index));
        if (i == 0) continue;
        const Vec2i a = p.nodes[i - 1].coord, b = p.nodes[i].coord;
        const int dx = b.x - a.x, dy = b.y - a.y;
        // A repeated node fails too, because at least one of dx and dy must be non-zero.
        EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx || dy)) << "jump in path";
        if (dx && dy) {
            EXPECT_TRUE(g.IsWalkable(g.IndexOf({b.x, a.y})) && g.IsWalkable(g.IndexOf({a.x, b.y}))) << "cut corner";
            total += std::sqrt(2.0);
        } else {
            total += 1;
        }
    }
    return total;
}

TEST(GridPathSearch, MatchesBruteForceOnSeededRandomGrids) {
    // The fixed seed, and plain remainders in place of library distributions, give the same grids
    // on every platform.
    std::mt19937 rng(20240611u);
    // One search and one path serve all rounds, so anything left over from a grid of another size
    // would show up as a mismatch.
    GridPathSearch search;
    Path path;
    int reachableCases = 0, partialCases = 0;
    for (int round = 0; round < 400; ++round) {
        // Sides run from 1 to 12, so single cells and one-wide strips occur; walls fill 10 to 44
        // percent.
        const int w = 1 + static_cast<int>(rng() % 12), d = 1 + static_cast<int>(rng() % 12);
        const unsigned wallPercent = 10 + rng() % 35;
        std::vector<bool> wall(static_cast<std::size_t>(w * d));
        for (std::size_t i = 0; i < wall.size(); ++i) wall[i] = rng() % 100 < wallPercent;
        GridGraph g({-3.0f, 2.0f, 0.0f}, w, d);
        g.SetWalkabilityProvider([&](const GridNodeCell& c) { return !wall[static_cast<std::size_t>(g.IndexOf(c.coord))]; });
        g.Scan();

        const int s = static_cast<int>(rng() % static_cast<unsigned>(w * d));
        const int t = static_cast<int>(rng() % static_cast<unsigned>(w * d));
        // From a wall the search would begin at another node, so the front would not be s and the
        // reference costs would not apply.
        if (!g.IsWalkable(s)) continue;
        // The offset stays inside the target's cell but off its centre, so the exact target can be
        // told from the node centre. Multiples of 1/8 also keep the squared distances below exact
        // in float, which lets them be compared with ==.
        const Vec3 target = g.Node(t).position + Vec3{0.25f, -0.125f, 0.0f};
        search.Find(g, g.Node(s).position, target, path);
        ASSERT_FALSE(path.error) << path.errorLog;
        ASSERT_FALSE(path.nodes.empty());
        EXPECT_EQ(path.nodes.front().index, s);
        EXPECT_NEAR(CheckSteps(g, path), path.cost, 1e-4);

        const std::vector<double> ref = BruteForceCosts(g, s);
        if (g.IsWalkable(t) && std::isfinite(ref[static_cast<std::size_t>(t)])) {
            ++reachableCases;
            EXPECT_FALSE(path.partial);
            EXPECT_EQ(path.nodes.back().index, t);
            // Several routes may be equally short, so the cost is compared and not the nodes.
            EXPECT_NEAR(path.cost, ref[static_cast<std::size_t>(t)], 1e-4) << "round " << round;
            // A complete path ends at the requested point itself; a partial one, checked below,
            // ends at a node centre.
            EXPECT_EQ(path.vectorPath.back(), target);
        } else {
            ++partialCases;
            EXPECT_TRUE(path.partial);
            // The end is a reachable node nearest the target, the cheapest among equals.
            float bestDist = std::numeric_limits<float>::infinity();
            for (int i = 0; i < g.nodeCount(); ++i) {
                if (!std::isfinite(ref[static_cast<std::size_t>(i)])) continue;
                const Vec3 c = g.Node(i).position;
                const float dx = c.x - target.x, dy = c.y - target.y;
                bestDist = std::min(bestDist, dx * dx + dy * dy);
            }
            const Vec3 e = path.nodes.back().position;
            const float ex = e.x - target.x, ey = e.y - target.y;
            EXPECT_EQ(ex * ex + ey * ey, bestDist) << "round " << round;
            // A second pass over the nodes at exactly the best distance finds the lowest cost
            // among them, which the search must match.
            double cheapest = std::numeric_limits<double>::infinity();
            for (int i = 0; i < g.nodeCount(); ++i) {
                if (!std::isfinite(ref[static_cast<std::size_t>(i)])) continue;
                const Vec3 c = g.Node(i).position;
                const float dx = c.x - target.x, dy = c.y - target.y;
                if (dx * dx + dy * dy == bestDist) cheapest = std::min(cheapest, ref[static_cast<std::size_t>(i)]);
            }
            EXPECT_NEAR(path.cost, cheapest, 1e-4) << "round " << round;
            EXPECT_EQ(path.vectorPath.back(), e);
        }
        ASSERT_EQ(path.vectorPath.size(), path.nodes.size());
        // The last waypoint is left out because it may be the target and not a centre. Writing i +
        // 1 < size also avoids the unsigned wrap of size - 1.
        for (std::size_t i = 0; i + 1 < path.nodes.size(); ++i) EXPECT_EQ(path.vectorPath[i], path.nodes[i].position);
    }
    // Makes sure the random grids really exercised both branches above.
    EXPECT_GT(reachableCases, 100);
    EXPECT_GT(partialCases, 30);
}

TEST(GridPathSearch, WalledTargetGivesPartialPathToNearestReachableNode) {
    AsciiGrid a({
        ".......",
        "...###.",
        "...#.#.",
        "...###.",
        ".......",
    });
    Path p;
    GridPathSearch search;
    // The target cell is floor but fully enclosed. Moving the point 0.2 left puts it 1.8 from the
    // centre of (2,2), against 2.2 for (6,2) and about 2.01 for (4,0), so there is no tie.
    const Vec3 target = a.At(4, 2) - Vec3{0.2f, 0.0f, 0.0f};
    search.Find(a.graph, a.At(0, 2), target, p);
    EXPECT_FALSE(p.error);
    EXPECT_TRUE(p.partial);
    // Nearest reachable node to the enclosed cell is (2, 2), left of the wall.
    EXPECT_EQ(p.nodes.back().coord, (Vec2i{2, 2}));
    EXPECT_EQ(p.vectorPath.back(), a.At(2, 2));
    EXPECT_FLOAT_EQ(p.cost, 2.0f);
}

TEST(GridPathSearch, UnwalkableTargetEndsBesideIt) {
    AsciiGrid a({
        ".....",
        "..#..",
        ".....",
    });
    Path p;
    GridPathSearch search;
    // The four nodes beside the wall are equally near its centre: the cheapest one to reach wins.
    search.Find(a.graph, a.At(0, 1), a.At(2, 1), p);
    EXPECT_TRUE(p.partial);
    EXPECT_EQ(p.nodes.back().coord, (Vec2i{1, 1}));
    search.Find(a.graph, a.At(4, 1), a.At(2, 1), p);
    EXPECT_EQ(p.nodes.back().coord, (Vec2i{3, 1}));
    // Here the start is already one of the four nearest nodes, so staying put at cost 0 wins.
    search.Find(a.graph, a.At(2, 0), a.At(2, 1), p);
    EXPECT_EQ(p.nodes.back().coord, (Vec2i{2, 0}));
    search.Find(a.graph, a.At(2, 2), a.At(2, 1), p);
    EXPECT_EQ(p.nodes.back().coord, (Vec2i{2, 2}));
}

TEST(GridPathSearch, TiesBetweenEqualReachableNodesGoToLowerIndexAtEqualCost) {
    AsciiGrid a({
        "...",
        ".#.",
        "...",
    });
    Path p;
    GridPathSearch search;
    // Target on the wall centre: four straight neighbours at equal distance. From the top
    // middle node the top one is free; start from the bottom-left corner instead, where
    // (1,0) and (0,1) both cost 1: (1,0) has the lower index.
    search.Find(a.graph, a.At(0, 0), a.At(1, 1), p);
    EXPECT_TRUE(p.partial);
    // Index (1,0) is 0 * 3 + 1 = 1 and (0,1) is 1 * 3 + 0 = 3.
    EXPECT_EQ(p.nodes.back().coord, (Vec2i{1, 0}));
}

TEST(GridPathSearch, UnwalkableStartStartsFromNearestWalkableNode) {
    AsciiGrid a({
        "....",
        "##..",
        "##..",
    });
    Path p;
    GridPathSearch search;
    // The point is at x = 1.8 inside a wall cell; the centre of (2,0) is only 0.7 away.
    const Vec3 start = a.At(1, 0) + Vec3{0.3f, 0.0f, 0.0f};
    search.Find(a.graph, start, a.At(3, 2), p);
    EXPECT_FALSE(p.error);
    EXPECT_FALSE(p.partial);
    EXPECT_EQ(p.nodes.front().coord, (Vec2i{2, 0}));
    // The path begins at the centre of the replacement node, not at the requested point.
    EXPECT_EQ(p.vectorPath.front(), a.At(2, 0));
    EXPECT_EQ(p.vectorPath.back(), a.At(3, 2));
}

TEST(GridPathSearch, BadRequestsGiveErrorResultsNotExceptions) {
    AsciiGrid a({"...", "..."}, {10.0f, -5.0f, 0.0f});
    AsciiGrid walls({"##", "##"});
    GridPathSearch search;
    Path p;
    struct Case {
        const GridGraph* graph;
        Vec3 from, to;
        std::string fragment;
    };
    // The first grid covers x from 10 to 13 and y from -5 to -3, with the max edges outside, so
    // 13.0 and -3.0 are refused. NaN fails every comparison and must count as outside too. In the
    // last case both points are inside, but there is no floor to start from.
    const Case cases[] = {
        {&a.graph, {9.9f, -4.5f, 0.0f}, {11.0f, -4.5f, 0.0f}, "start point"},
        {&a.graph, {10.5f, -4.5f, 0.0f}, {13.0f, -4.5f, 0.0f}, "target point"},
        {&a.graph, {10.5f, -4.5f, 0.0f}, {10.5f, -3.0f, 0.0f}, "target point"},
        {&a.graph, {std::nanf(""), -4.5f, 0.0f}, {10.5f, -4.5f, 0.0f}, "start point"},
        {&walls.graph, {0.5f, 0.5f, 0.0f}, {1.5f, 1.5f, 0.0f}, "No walkable node"},
    };
    for (const Case& c : cases) {
        EXPECT_NO_THROW(search.Find(*c.graph, c.from, c.to, p));
        EXPECT_TRUE(p.error) << c.fragment;
        EXPECT_NE(p.errorLog.find(c.fragment), std::string::npos) << p.errorLog;
        EXPECT_TRUE(p.vectorPath.empty());
    }
    // The same search object still works afterwards.
    search.Find(a.graph, {10.5f, -4.5f, 0.0f}, {12.5f, -3.5f, 0.0f}, p);
    // A success after failures must also clear the error left in the reused path. Column 0, row 0
    // to column 2, row 1 takes one straight and one diagonal step, hence three nodes.
    EXPECT_FALSE(p.error);
    EXPECT_EQ(p.nodes.size(), 3u);
}

TEST(GridPathSearch, DoesNotCutCorners) {
    // The open cells (1,0) and (0,1) touch only at a corner between two walls, so each is cut off
    // and the path is a single node.
    AsciiGrid a({
        ".#",
        "#.",
    });
    Path p;
    GridPathSearch search;
    search.Find(a.graph, a.At(0, 0), a.At(1, 1), p);
    EXPECT_TRUE(p.partial);
    EXPECT_EQ(p.nodes.size(), 1u);
    EXPECT_FALSE(a.graph.IsPathPossible(a.graph.IndexOf({0, 0}), a.graph.IndexOf({1, 1})));
}

TEST(GridPathSearch, SameRequestGivesSamePathWhateverRanBefore) {
    std::vector<std::string> rows(30, std::string(30, '.'));
    std::mt19937 rng(7u);
    for (auto& r : rows)
        for (auto& ch : r)
            if (rng() % 5 == 0) ch = '#';
    // These characters are the top left and bottom right nodes, (0,29) and (29,0), the ends of the
    // compared request; they are opened in case the random walls hit them.
    rows[0][0] = rows[29][29] = '.';
    AsciiGrid a(rows);
    GridPathSearch search;
    Path first, again;
    search.Find(a.graph, a.At(0, 29), a.At(29, 0), first);
    // These results are thrown away; the runs only fill the search object with the state of other
    // requests.
    for (int i = 0; i < 20; ++i) search.Find(a.graph, a.At(i, i), a.At(29 - i, 3), again);
    GridPathSearch fresh;
    // Open floor has many routes of equal cost, so matching node for node shows that ties are
    // broken by the request alone, for the used object as for a new one.
    for (GridPathSearch* s : {&search, &fresh}) {
        s->Find(a.graph, a.At(0, 29), a.At(29, 0), again);
        ASSERT_EQ(again.nodes.size(), first.nodes.size());
        for (std::size_t i = 0; i < first.nodes.size(); ++i) EXPECT_EQ(again.nodes[i].index, first.nodes[i].index);
    }
}

TEST(GridPathSearch, StartAndTargetInOneNodeGiveOneWaypointAtTheTarget) {
    AsciiGrid a({"..."});
    Path p;
    GridPathSearch search;
    // Both points floor to column 1, row 0. The only waypoint is first and last at once, and the
    // rule for the last one, the exact target, applies.
    search.Find(a.graph, {1.1f, 0.2f, 0.0f}, {1.9f, 0.7f, 0.0f}, p);
    ASSERT_EQ(p.vectorPath.size(), 1u);
    EXPECT_EQ(p.vectorPath[0], (Vec3{1.9f, 0.7f, 0.0f}));
    EXPECT_FALSE(p.partial);
}

}  // namespace
}  // namespace engine

// Grid path finder: A* against a plain Dijkstra on the same 200 x 200 farm-sized grid, a full
// scan and a region update, 1,000 buildings placed one region update each before the next
// reachability question; and a full scan of a farm through the default walkability test
// (colliders and fence tiles).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/pathfinding/DefaultWalkability.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/GridPathSearch.h"
#include "engine/pathfinding/Path.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Grid.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"

namespace {

using engine::GridGraph;
using engine::GridNodeCell;
using engine::GridPathSearch;
using engine::Path;
using engine::Vec3;

constexpr int kSide = 200;

// A 200 x 200 graph with 20 % of the nodes blocked (seeded), plus request pairs that lie in
// one connected area so every search runs to a real goal.
struct Farm {
    std::vector<std::uint8_t> blocked;
    GridGraph graph{{0.0f, 0.0f, 0.0f}, kSide, kSide};
    std::vector<std::pair<int, int>> pairs;

    Farm() {
        std::mt19937 rng(424242u);
        blocked.resize(kSide * kSide);
        for (auto& b : blocked) b = rng() % 100 < 20 ? 1 : 0;
        graph.SetWalkabilityProvider([this](const GridNodeCell& c) { return !blocked[c.coord.y * kSide + c.coord.x]; });
        graph.Scan();
        while (pairs.size() < 64) {
            const int a = static_cast<int>(rng() % (kSide * kSide)), b = static_cast<int>(rng() % (kSide * kSide));
            if (graph.IsPathPossible(a, b) && a != b) pairs.emplace_back(a, b);
        }
    }
};

Farm& TheFarm() {
    static Farm farm;
    return farm;
}

// Textbook Dijkstra with std::priority_queue, stopping when the goal is settled.
float Dijkstra(const GridGraph& g, int start, int goal, std::vector<float>& dist) {
    const int w = g.width(), d = g.depth();
    const std::uint8_t* walk = g.walkableData();
    dist.assign(static_cast<std::size_t>(g.nodeCount()), std::numeric_limits<float>::infinity());
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[start] = 0.0f;
    open.emplace(0.0f, start);
    static constexpr int dx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
    static constexpr int dy[8] = {0, 0, 1, -1, 1, 1, -1, -1};
    while (!open.empty()) {
        const auto [c, i] = open.top();
        open.pop();
        if (c > dist[i]) continue;
        if (i == goal) return c;
        const int x = i % w, y = i / w;
        for (int k = 0; k < 8; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= d || !walk[ny * w + nx]) continue;
            if (k >= 4 && (!walk[y * w + nx] || !walk[ny * w + x])) continue;
            const float nc = c + (k < 4 ? 1.0f : 1.41421356f);
            if (nc < dist[ny * w + nx]) {
                dist[ny * w + nx] = nc;
                open.emplace(nc, ny * w + nx);
            }
        }
    }
    return -1.0f;
}

void BM_PathAStar200x200(benchmark::State& state) {
    Farm& farm = TheFarm();
    GridPathSearch search;
    Path path;
    std::size_t k = 0;
    long long expanded = 0;
    for (auto _ : state) {
        const auto [a, b] = farm.pairs[k++ % farm.pairs.size()];
        search.Find(farm.graph, farm.graph.NodeCentre(a), farm.graph.NodeCentre(b), path);
        benchmark::DoNotOptimize(path.cost);
        expanded += search.expandedCount();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["expanded/path"] = static_cast<double>(expanded) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathAStar200x200);

void BM_PathDijkstra200x200(benchmark::State& state) {
    Farm& farm = TheFarm();
    std::vector<float> dist;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto [a, b] = farm.pairs[k++ % farm.pairs.size()];
        benchmark::DoNotOptimize(Dijkstra(farm.graph, a, b, dist));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PathDijkstra200x200);

// Both searches over the same 64 requests; "dijkstra/astar" is how many times longer the plain
// Dijkstra takes (the A* must come out clearly faster, and its costs must agree).
void BM_PathAStarToDijkstraRatio(benchmark::State& state) {
    Farm& farm = TheFarm();
    GridPathSearch search;
    Path path;
    std::vector<float> dist;
    double astarSeconds = 0, dijkstraSeconds = 0;
    double worstCostGap = 0;
    for (auto _ : state) {
        for (const auto& [a, b] : farm.pairs) {
            const auto t0 = std::chrono::steady_clock::now();
            search.Find(farm.graph, farm.graph.NodeCentre(a), farm.graph.NodeCentre(b), path);
            const auto t1 = std::chrono::steady_clock::now();
            const float ref = Dijkstra(farm.graph, a, b, dist);
            const auto t2 = std::chrono::steady_clock::now();
            astarSeconds += std::chrono::duration<double>(t1 - t0).count();
            dijkstraSeconds += std::chrono::duration<double>(t2 - t1).count();
            worstCostGap = std::max(worstCostGap, static_cast<double>(std::abs(ref - path.cost)));
        }
    }
    state.counters["dijkstra/astar"] = dijkstraSeconds / astarSeconds;
    state.counters["worstCostGap"] = worstCostGap;
}
BENCHMARK(BM_PathAStarToDijkstraRatio)->Unit(benchmark::kMillisecond);

void BM_GridFullScan200x200(benchmark::State& state) {
    Farm& farm = TheFarm();
    for (auto _ : state) {
        farm.graph.Scan();
        benchmark::DoNotOptimize(farm.graph.areaCount());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_GridFullScan200x200)->Unit(benchmark::kMicrosecond);

// The game's rescan after placing a building: a 2 x 2 world-unit box around a cell, here
// with one node changing each time and the areas read after, so they are rebuilt too.
void BM_GridRegionUpdate(benchmark::State& state) {
    Farm& farm = TheFarm();
    const int cell = 100 * kSide + 100;
    for (auto _ : state) {
        farm.blocked[cell] ^= 1;
        benchmark::DoNotOptimize(farm.graph.UpdateRegion({99.5f, 99.5f, 0.0f}, {101.5f, 101.5f, 0.0f}));
        benchmark::DoNotOptimize(farm.graph.areaCount());
    }
    farm.blocked[cell] = 0;
    farm.graph.Scan();
}
BENCHMARK(BM_GridRegionUpdate)->Unit(benchmark::kMicrosecond);

// The same box when nothing in it changed (most rescans): no area rebuild.
void BM_GridRegionUpdateUnchanged(benchmark::State& state) {
    Farm& farm = TheFarm();
    for (auto _ : state)
        benchmark::DoNotOptimize(farm.graph.UpdateRegion({99.5f, 99.5f, 0.0f}, {101.5f, 101.5f, 0.0f}));
}
BENCHMARK(BM_GridRegionUpdateUnchanged);

// Placing 1,000 buildings: a region update for each (2 x 2 world units around the cell, one
// node changing), then one reachability question. Every other run takes them away again.
void BM_Grid1000RegionUpdatesThenAQuery(benchmark::State& state) {
    Farm farm;  // its own copy: the nodes change
    std::mt19937 rng(99u);
    std::vector<int> cells;
    while (cells.size() < 1000) {
        const int c = static_cast<int>(rng() % (kSide * kSide));
        if (!farm.blocked[static_cast<std::size_t>(c)]) cells.push_back(c);
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    const auto [a, b] = farm.pairs[0];
    int possible = 0;
    for (auto _ : state) {
        for (int c : cells) {
            farm.blocked[static_cast<std::size_t>(c)] ^= 1;
            const float x = static_cast<float>(c % kSide), y = static_cast<float>(c / kSide);
            farm.graph.UpdateRegion({x - 0.5f, y - 0.5f, 0.0f}, {x + 1.5f, y + 1.5f, 0.0f});
        }
        possible += farm.graph.IsPathPossible(a, b) ? 1 : 0;
    }
    state.counters["possible%"] = 100.0 * possible / static_cast<double>(state.iterations());
    state.counters["updates"] = static_cast<double>(cells.size());
}
BENCHMARK(BM_Grid1000RegionUpdatesThenAQuery)->Unit(benchmark::kMillisecond);

// A 200 x 200 farm as the scene builds it: 2,000 buildings and trees (box colliders on the
// obstacle layer), 4,000 other colliders (crops, on another layer) and a fence tilemap with a
// tile on 10 % of the cells; the path finder's own default test asks both for every node.
void BM_DefaultWalkabilityFullScan200x200(benchmark::State& state) {
    engine::TestWorld world;
    constexpr int kObstacles = 9;
    std::mt19937 rng(77u);
    auto coord = [&] { return static_cast<float>(rng() % (kSide * 100)) / 100.0f; };
    for (int i = 0; i < 6000; ++i) {
        engine::SceneObject& o = world.scene().CreateObject("c");
        o.SetLayer(i % 3 == 0 ? kObstacles : 0);
        o.transform().SetPosition({coord(), coord(), 0.0f});
        o.AddComponent<engine::BoxCollider>().SetSize({1.5f, 1.5f});
    }
    engine::SceneObject& gridObject = world.scene().CreateObject("Grid");
    gridObject.AddComponent<engine::Grid>();
    engine::SceneObject& fenceObject = world.scene().CreateObject("Fences", &gridObject);
    auto& fences = fenceObject.AddComponent<engine::Tilemap>();
    auto fence = std::make_shared<engine::Tile>("Fence");
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (rng() % 10 == 0) fences.SetTile({x, y, 0}, fence);
    auto& finder = world.scene().CreateObject("AStar").AddComponent<engine::PathFinder>();
    finder.obstacleMask = engine::LayerMask::FromLayer(kObstacles);
    finder.obstacleTilemaps.emplace_back(fenceObject);

    GridGraph graph{{0.0f, 0.0f, 0.0f}, kSide, kSide};
    graph.SetWalkabilityProvider(engine::DefaultWalkability::For(finder));
    for (auto _ : state) {
        graph.Scan();
        benchmark::DoNotOptimize(graph.areaCount());
    }
    int blocked = 0;
    for (int i = 0; i < graph.nodeCount(); ++i) blocked += graph.IsWalkable(i) ? 0 : 1;
    state.counters["blocked%"] = 100.0 * blocked / graph.nodeCount();
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DefaultWalkabilityFullScan200x200)->Unit(benchmark::kMillisecond);

}  // namespace

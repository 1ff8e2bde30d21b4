// 200 workers from the worker template on a 200 x 200 planted farm with a storage and the path
// graph, their tasks given with SetTask: 150 walking long paths, 50 working in their timers.
// Per worker: one physics step of their code (path following and the work timer) and one whole
// frame of the engine (a physics step, the per-frame step, the timers, the animators); the
// allocations each measured loop makes; and the path requests the seekers get answered a second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/PlantedFarm.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/pathfinding/PathFinderWorld.h"
#include "engine/physics/CircleCollider.h"
#include "game/farm/BuildingRef.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/BuildingData.h"
#include "game/workers/LittleGuy.h"

namespace {

constexpr int kWorkers = 200;
constexpr int kWalkers = 150;
constexpr int kSide = PlantedFarm::kSide;
constexpr double kStep = 0.02;

struct WorkerFarm {
    PlantedFarm farm;
    BuildingData storageRecord;
    std::vector<LittleGuy*> workers;
    std::mt19937 rng{7u};

    engine::World& world() { return farm.world; }
    int Cell() { return static_cast<int>(rng() % kSide); }

    // idle: the workers get no tasks (for the path request benchmark).
    // plantColliders false: the crops' click colliders are taken away first, so the frame shows
    // the workers' own cost apart from the physics world's upkeep of 40 000 colliders.
    explicit WorkerFarm(bool idle = false, bool plantColliders = true) {
        engine::Scene& scene = farm.world.scene();
        if (!plantColliders)
            for (engine::CircleCollider* c : scene.FindAll<engine::CircleCollider>(true)) c->object().RemoveComponentImmediate(*c);
        Manager& m = *farm.m;
        // The farm's own loop is not measured here.
        m.SetEnabled(false);
        farm.AddPathsAndStorage(storageRecord);

        const engine::Template worker = WorkerTemplate();
        for (int i = 0; i < kWorkers; ++i) {
            const bool walker = i < kWalkers;
            // Walkers start along the bottom and cross the farm; the others work where they stand.
            const int x = Cell(), y = walker ? static_cast<int>(rng() % 5) : Cell();
            engine::SceneObject& ob =
                scene.Instantiate(worker, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), engine::Quaternion::identity());
            LittleGuy& g = *ob.GetComponent<LittleGuy>();
            g.SetLittleGuyType(GuyType::Starter, nullptr);
            workers.push_back(&g);
            if (idle) continue;
            if (walker) {
                g.SetTask(engine::Vec2(static_cast<float>(Cell()), static_cast<float>(kSide - 1 - rng() % 5)),
                          TasksToAccomplish::Water, 1.5f);
            } else {
                g.SetTask(engine::Vec2(static_cast<float>(x), static_cast<float>(y)), TasksToAccomplish::Wander, 1.0e9f);
            }
        }
        // Warm-up: the scan, the paths, the arrivals of the working ones, and every walk frame
        // shown once (a sprite is looked up on its first showing).
        for (int i = 0; i < 60; ++i) farm.world.StepFrame(kStep);
    }

    int Walking() const {
        int n = 0;
        for (int i = 0; i < kWalkers; ++i) n += workers[static_cast<std::size_t>(i)]->hasPath ? 1 : 0;
        return n;
    }
    int Working() const {
        int n = 0;
        for (int i = kWalkers; i < kWorkers; ++i) n += workers[static_cast<std::size_t>(i)]->IsInvoking("AnimationTime") ? 1 : 0;
        return n;
    }
};

void Report(benchmark::State& state, const WorkerFarm& w, std::uint64_t allocations) {
    state.counters["per_worker"] = benchmark::Counter(static_cast<double>(kWorkers) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["walking"] = w.Walking();
    state.counters["working"] = w.Working();
}

// The worker code of one physics step: following the path, and the work timer's run.
void BM_Workers_PhysicsStep(benchmark::State& state) {
    WorkerFarm w;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        for (LittleGuy* g : w.workers) g->OnPhysicsStep();
        for (int i = kWalkers; i < kWorkers; ++i) w.workers[static_cast<std::size_t>(i)]->AnimationTime();
    }
    Report(state, w, AllocationCount() - before);
}
BENCHMARK(BM_Workers_PhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One whole frame of the engine with its physics step: the workers walk on (at walking speed,
// paths of about 190 cells: none arrives within the measured frames).
void BM_Workers_Frame(benchmark::State& state) {
    WorkerFarm w(false, state.range(0) != 0);
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) w.world().StepFrame(kStep);
    Report(state, w, AllocationCount() - before);
}
BENCHMARK(BM_Workers_Frame)->ArgName("plantColliders")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Path requests across the farm, answered by the path finder at the start of a frame and
// handed to the workers.
void BM_Workers_PathRequests(benchmark::State& state) {
    WorkerFarm w(true);
    engine::PathFinderWorld& paths = w.world().Extension<engine::PathFinderWorld>();
    constexpr int kBatch = 50;
    std::vector<engine::Vec3> targets;
    for (int i = 0; i < 1024; ++i) targets.emplace_back(w.Cell() + 0.5f, w.Cell() + 0.5f, 0.0f);
    std::size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            w.workers[static_cast<std::size_t>(i)]->StartPath(targets[next]);
            next = (next + 1) % targets.size();
        }
        paths.Update();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBatch);
}
BENCHMARK(BM_Workers_PathRequests)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

// The workers' own life on a 200 x 200 owned farm: half the cells cropped (some of them
// wildflowers), a tenth floored; 200 workers from the template, 20 of them Organics, every label
// shown; 150 walk long paths across the cells, 50 work in their timers with the harvest particles
// running, and a few are squashed now and then. Per worker: the per-frame step alone, and one
// whole frame of the engine; with the allocations each measured loop makes.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/PlantedFarm.h"
#include "engine/math/Quaternion.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "game/farm/BuildingRef.h"
#include "game/interface/Journal.h"
#include "game/scene/WorkerLifeScene.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/BuildingData.h"
#include "game/shared/LittleGuyRequirements.h"
#include "game/workers/LittleGuy.h"

namespace {

constexpr int kWorkers = 200;
constexpr int kWalkers = 150;
constexpr int kOrganics = 20;
constexpr int kSquashers = 5;
constexpr int kSide = PlantedFarm::kSide;
constexpr double kStep = 0.02;

struct LifeFarm {
    PlantedFarm farm;
    PlantData wildflower;
    BuildingData storageRecord;
    BuildingData floorRecord;
    LittleGuyRequirements organicsKind;
    std::vector<LittleGuy*> workers;
    std::mt19937 rng{21u};
    int frame = 0;

    int Cell() { return static_cast<int>(rng() % kSide); }

    LifeFarm() {
        engine::Scene& scene = farm.world.scene();
        // The crops' click colliders are not what is measured here.
        for (engine::CircleCollider* c : scene.FindAll<engine::CircleCollider>(true)) c->object().RemoveComponentImmediate(*c);
        Manager& m = *farm.m;
        m.SetEnabled(false);
        wildflower = farm.crop;
        wildflower.name = "Plant_BenchWildflower";
        wildflower.pollenType = PollenType::Wildflower;
        floorRecord.name = "Bench Floor";
        organicsKind.littleGuyType = GuyType::Organics;
        organicsKind.carryAmount = 2;
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) {
                Manager::FarmTileData& t = *m.GetFarmTileAt(x, y);
                if ((x + y) % 2 == 1) {
                    t.isPlanted = false;
                    t.cropData = nullptr;
                } else if (x % 10 == 0) {
                    t.cropData = &wildflower;
                }
                if (rng() % 10 == 0) t.floorData = Manager::MakeBuildingRefInTile(&floorRecord);
            }
        }
        farm.AddPathsAndStorage(storageRecord);
        BuildWorkerLife(scene, m);
        // The labels are world canvases: the pointer's pass over them looks for the camera.
        engine::SceneObject& cameraOb = scene.CreateObject("Main Camera");
        cameraOb.SetTag("MainCamera");
        cameraOb.AddComponent<engine::Camera>();
        // Shaken plants count a statistic through the journal, as on the farm.
        scene.CreateObject("Journal").AddComponent<Journal>();

        const engine::Template worker = WorkerTemplate();
        for (int i = 0; i < kWorkers; ++i) {
            const bool walker = i < kWalkers;
            const int x = Cell() & ~1, y = walker ? static_cast<int>(rng() % 5) : Cell() & ~1;
            engine::SceneObject& ob =
                scene.Instantiate(worker, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), engine::Quaternion::identity());
            LittleGuy& g = *ob.GetComponent<LittleGuy>();
            if (i % (kWorkers / kOrganics) == 0) {
                g.SetLittleGuyType(GuyType::Organics, &organicsKind);
            } else {
                g.SetLittleGuyType(GuyType::Starter, nullptr);
            }
            m.littleGuys.emplace_back(g);
            AttachWorkerLabel(scene, m, g);
            g.highlighted = true;
            workers.push_back(&g);
            if (walker) {
                g.SetTask(engine::Vec2(static_cast<float>(Cell()), static_cast<float>(kSide - 1 - rng() % 5)),
                          TasksToAccomplish::Water, 1.5f);
            } else {
                g.SetTask(engine::Vec2(static_cast<float>(x), static_cast<float>(y)), TasksToAccomplish::Wander, 1.0e9f);
                const int cx = x, cy = y;
                g.harvestParticleRoutine = g.StartRoutine(g.KeepSpawningParticlesForPlant(m.GetFarmTileAt(cx, cy), 0.21f));
            }
        }
        // Warm-up: the paths, the arrivals of the working ones, a squash of each squasher, and
        // every pose, label text and bubble shown once.
        for (int i = 0; i < 120; ++i) Frame();
    }

    // One frame; every 30th a few workers are clicked.
    void Frame() {
        if (++frame % 30 == 0) {
            for (int i = 0; i < kSquashers; ++i) workers[static_cast<std::size_t>(i * 17)]->Squish();
        }
        farm.world.StepFrame(kStep);
    }
};

void Report(benchmark::State& state, std::uint64_t allocations) {
    state.counters["per_worker"] = benchmark::Counter(static_cast<double>(kWorkers) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The workers' per-frame step alone (bar and levels, cells, brushing, labels). brushing 0: the
// walkers stand still, so no plant is shaken (a shake is a routine of the farm's own).
void BM_WorkerLife_OnFrame(benchmark::State& state) {
    LifeFarm w;
    if (state.range(0) == 0)
        for (LittleGuy* g : w.workers) g->move = false;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        for (LittleGuy* g : w.workers) g->OnFrame();
    }
    Report(state, AllocationCount() - before);
}
BENCHMARK(BM_WorkerLife_OnFrame)->ArgName("brushing")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One whole frame of the engine: walking, working, brushing, particles, squashing, labels.
void BM_WorkerLife_Frame(benchmark::State& state) {
    LifeFarm w;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) w.Frame();
    Report(state, AllocationCount() - before);
}
BENCHMARK(BM_WorkerLife_Frame)->Unit(benchmark::kMicrosecond)->Iterations(1500);

}  // namespace

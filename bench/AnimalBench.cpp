// Animals on a 200 x 200 farm: 300 chickens (a tenth in a pasture) wandering and eating among
// 100 bug foods. Per animal: the per-frame step alone (the path searches it asks for are the path
// finder's, apart), and one whole frame of the engine with them; one bug-food scan of the grid;
// and, on a farm with 40 dirt cells, one call of each random-point sampler.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/PlantedFarm.h"
#include "engine/content/Content.h"
#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Pasture.h"
#include "game/interface/Journal.h"
#include "game/save/HolderOfAllThingsGlorious.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveSystem.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/AnimalData.h"
#include "game/shared/BuildingData.h"
#include "game/world/Animal.h"
#include "game/world/Food.h"

namespace {

constexpr int kAnimals = 300;
constexpr int kInPasture = kAnimals / 10;
constexpr int kBugFoods = 100;
constexpr int kDirtCells = 40;
constexpr int kSide = PlantedFarm::kSide;
constexpr double kStep = 0.02;

engine::Template BenchBugFood() {
    return engine::Template("BugFood", [](engine::SceneObject& root) {
        root.AddComponent<engine::SpriteRenderer>();
        root.AddComponent<Food>().foodValue = 1 << 20;
    });
}

struct AnimalFarm {
    PlantedFarm farm;
    BuildingData storageRecord;
    std::vector<Animal*> animals;
    std::mt19937 rng{27u};

    float Cell() { return static_cast<float>(rng() % kSide) + 0.5f; }

    AnimalFarm() {
        engine::Scene& scene = farm.world.scene();
        // The pointer's layer the animal templates are on, as the farm scene names it.
        engine::Layers::SetName(kWorkerLayer, "Interactibles");
        for (engine::CircleCollider* c : scene.FindAll<engine::CircleCollider>(true)) c->object().RemoveComponentImmediate(*c);
        Manager& m = *farm.m;
        m.SetEnabled(false);
        m.started = true;
        farm.AddPathsAndStorage(storageRecord);
        m.debugTilemap = m.farmTilemap;
        engine::SceneObject& cameraOb = scene.CreateObject("Main Camera");
        cameraOb.SetTag("MainCamera");
        cameraOb.AddComponent<engine::Camera>();
        m.prefabBugFood = BenchBugFood();
        // The statistics of brushed plants go through the journal to the save records, as on the
        // farm (without them every count searches the scene).
        scene.CreateObject("Journal").AddComponent<Journal>();
        engine::SceneObject& saveOb = scene.CreateObject("SaveManager");
        saveOb.AddComponent<HolderOfAllThingsGlorious>();
        saveOb.AddComponent<SaveSystem>();
        saveOb.AddComponent<SaveManager>();

        Pasture& pasture = scene.CreateObject("Pasture").AddComponent<Pasture>();
        pasture.bottomLeft = engine::Vec2i(20, 20);
        pasture.topRight = engine::Vec2i(40, 40);
        pasture.pastureBounds = engine::Bounds(engine::Vec3(30.0f, 30.0f, 0.0f), engine::Vec3(20.0f, 20.0f, 1.0f));
        m.pastures.emplace_back(pasture);

        const AnimalData* hen = engine::Content::Shared().Find<AnimalData>("Animals", "a_Chicken");
        for (int i = 0; i < kAnimals; ++i) {
            const bool penned = i < kInPasture;
            const engine::Vec3 at = penned ? engine::Vec3(20.5f + static_cast<float>(rng() % 20), 20.5f + static_cast<float>(rng() % 20), 0.0f)
                                           : engine::Vec3(Cell(), Cell(), 0.0f);
            engine::SceneObject& ob = scene.Instantiate(hen->prefabAnimal, at, engine::Quaternion::identity());
            Animal& a = *ob.GetComponent<Animal>();
            a.data = hen;
            a.hungerBar = static_cast<float>(rng() % 100) / 100.0f;
            m.CheckIfInPasture(&a, engine::Vec2(at.x, at.y));
            m.animalSlots.push_back(Manager::AnimalSlots{{}, {}, engine::Ref<Animal>(a)});
            a.animalSlotIndex = i;
            animals.push_back(&a);
        }
        for (int i = 0; i < kBugFoods; ++i) {
            engine::SceneObject& ob =
                scene.Instantiate(m.prefabBugFood, engine::Vec3(Cell(), Cell(), 0.0f), engine::Quaternion::identity());
            m.spawnedBugs.emplace_back(*ob.GetComponent<Food>());
        }
        // Warm-up: every animal has decided, found its path and is on its way.
        for (int i = 0; i < 300; ++i) farm.world.StepFrame(kStep);
    }
};

void Report(benchmark::State& state, std::uint64_t allocations, int per) {
    state.counters["per_animal"] = benchmark::Counter(static_cast<double>(per) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The animals' own per-frame step: walking their paths, hunger, deciding (and asking for a path),
// eating, producing, calls.
void BM_Animals_OnFrame(benchmark::State& state) {
    AnimalFarm f;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        for (Animal* a : f.animals) a->OnFrame();
    }
    Report(state, AllocationCount() - before, kAnimals);
}
BENCHMARK(BM_Animals_OnFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One whole frame of the engine with them, the path searches included.
void BM_Animals_Frame(benchmark::State& state) {
    AnimalFarm f;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) f.farm.world.StepFrame(kStep);
    Report(state, AllocationCount() - before, kAnimals);
}
BENCHMARK(BM_Animals_Frame)->Unit(benchmark::kMicrosecond)->Iterations(1500);

// One bug-food scan over the 40,000 cells, placing nothing (no draw below the rate).
void BM_BugFood_Scan(benchmark::State& state) {
    AnimalFarm f;
    Manager& m = *f.farm.m;
    m.bugRate = 0.0f;
    for (auto _ : state) {
        m.bugTimer = 15.0f;
        m.animalRequestingFood = true;
        m.Update_AnimalBugFoodSpawning(0.0f);
    }
}
BENCHMARK(BM_BugFood_Scan)->Unit(benchmark::kMicrosecond);

// One call of a sampler on a farm with 40 dirt cells: 0 the grid, 1 a pasture, 2 the dirt's box,
// 3 off the view; 4 the dirt's box found anew each call (as after every change of soil).
void BM_RandomPoint(benchmark::State& state) {
    AnimalFarm f;
    Manager& m = *f.farm.m;
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) m.GetFarmTileAt(x, y)->isDirt = x < 8 && y < kDirtCells / 8;
    // The soil changed: the next draw of the dirt's box scans the grid (BM_BugFood_Scan's cost),
    // the rest reuse it until soil changes again.
    m.farmAreaStale = true;
    const Pasture& pasture = *m.pastures[0];
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0: benchmark::DoNotOptimize(m.GetRandomPointInPlotmereArea()); break;
            case 1: benchmark::DoNotOptimize(m.GetRandomPointInPastureArea(pasture)); break;
            case 2: benchmark::DoNotOptimize(m.GetRandomPointInPlotArea(true, engine::Vec3i())); break;
            case 3: benchmark::DoNotOptimize(m.GetOffScreenPosition()); break;
            case 4:
                m.farmAreaStale = true;
                benchmark::DoNotOptimize(m.GetRandomPointInPlotArea(true, engine::Vec3i()));
                break;
            default: break;
        }
    }
}
BENCHMARK(BM_RandomPoint)->ArgName("sampler")->DenseRange(0, 4)->Unit(benchmark::kNanosecond);

}  // namespace

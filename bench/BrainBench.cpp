// The farm running itself at scale: 200 workers from the worker template at random cells of a
// 200 x 200 planted farm (a quarter dry, a quarter ripe, a tenth weeded, a tenth placed seeds,
// the rest growing), 500 dropped items waiting to be carried, 20 production buildings, 5 open
// requests with their items in stock, a storage and the path graph.
// Measured: one frame of the brain and the tasks it hands out (the assigner pass, then the
// engine's frame with its physics step, the workers' per-frame and timer code and the path
// searches), with the paths the seekers get answered a second; the pass in which every worker is
// idle at once; and one decision alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/PlantedFarm.h"
#include "engine/physics/CircleCollider.h"
#include "engine/content/ContentRef.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/pathfinding/Seeker.h"
#include "game/farm/BuildingRef.h"
#include "game/interface/Journal.h"
#include "game/interface/LanguageHandler.h"
#include "game/production/CookingPot.h"
#include "game/production/FishTrap.h"
#include "game/production/ItemRef.h"
#include "game/production/ItemTracker.h"
#include "game/production/JuiceBarrel.h"
#include "game/production/TreeTapController.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/workers/LittleGuy.h"

namespace {

constexpr int kWorkers = 200;
constexpr int kItems = 500;
constexpr int kBuildings = 20;
constexpr int kRequests = 5;
constexpr int kSide = PlantedFarm::kSide;
constexpr double kStep = 0.02;

struct BusyFarm {
    PlantedFarm farm;
    Item produce;
    Item flour;
    BuildingData storageRecord;
    BuildingData potRecord;
    std::vector<LittleGuy*> workers;
    std::vector<engine::Ref<engine::SceneObject>> dropped;
    std::vector<std::shared_ptr<Manager::RequestedItem>> requests;
    std::mt19937 rng{11u};
    // Paths the seekers delivered to their workers.
    long pathsAnswered = 0;

    Manager& m() { return *farm.m; }
    int Cell() { return static_cast<int>(rng() % kSide); }

    // plantColliders false: the crops' click colliders are taken away first, so the frame shows
    // the workers' and the brain's cost apart from the physics world's upkeep of 40 000 colliders.
    explicit BusyFarm(bool plantColliders = true) {
        engine::Scene& scene = farm.world.scene();
        if (!plantColliders)
            for (engine::CircleCollider* c : scene.FindAll<engine::CircleCollider>(true)) c->object().RemoveComponentImmediate(*c);
        Manager& m = *farm.m;
        // The farm's own loop (growth, interface) is not measured: the pass is called here.
        m.SetEnabled(false);
        produce.Id = produce.name = "bench_produce";
        flour.Id = flour.name = "bench_flour";
        farm.crop.output_Main = engine::ContentRef<Item>::To(&produce);

        // The workers' task labels and statistics go here, as on the farm (without them each label
        // and each finished task would search the scene).
        scene.CreateObject("Language").AddComponent<LanguageHandler>();
        scene.CreateObject("Journal").AddComponent<Journal>();
        // The world-item pool the harvests and withdrawals take their objects from.
        engine::SceneObject& poolOb = scene.CreateObject("ItemTracker");
        engine::SceneObject& holder = poolOb.CreateChild("Items");
        auto& pool = poolOb.AddComponent<ItemTracker>();
        pool.itemHolder = engine::Ref<engine::Transform>(holder.transform());
        pool.emptyItemRef = engine::Template("WorldItem", [](engine::SceneObject& root) {
            root.AddComponent<engine::SpriteRenderer>();
            root.AddComponent<ItemRef>();
        });

        auto& finder = scene.CreateObject("AStar").AddComponent<engine::PathFinder>();
        finder.SetGrid(engine::Vec3(0.0f, 0.0f, 0.0f), kSide, kSide);
        m.aStarController = engine::Ref<engine::PathFinder>(finder);
        storageRecord.name = "Storage";
        potRecord.name = "CookingPot";
        m.storage = &storageRecord;
        m.cookingPot = &potRecord;
        engine::SceneObject& storage = Building("Storage", &storageRecord, 100, 100);
        m.markets.emplace_back(storage);
        m.graphScannedAtStart = true;
        finder.Scan();

        // The cells: a quarter dry, a quarter ripe, a tenth weeded, a tenth placed seeds.
        for (const std::shared_ptr<Manager::FarmTileData>& t : m.tileData) {
            if (!t) continue;
            const int r = static_cast<int>(rng() % 20);
            if (r < 5) {
                t->isWatered = false;
            } else if (r < 10) {
                t->isHarvestable = true;
            } else if (r < 12) {
                t->isWeed = true;
            } else if (r < 14) {
                t->isPlanted = false;
            }
        }

        for (int i = 0; i < kItems; ++i) {
            engine::SceneObject* ob = m.SpawnItem(engine::Vec3(Cell() + 0.5f, Cell() + 0.5f, 0.0f), nullptr, &produce);
            ob->SetTag(Manager::tag_Carry);
            dropped.emplace_back(*ob);
        }
        m.itemsToCarry = dropped;

        // Pots, kegs, taps and traps, half of them with something ready; five pots ask for flour.
        std::vector<BuildingRef*> pots;
        for (int i = 0; i < kBuildings; ++i) {
            const int kind = i % 4;
            engine::SceneObject& ob = Building(kind == 0 ? "CookingPot" : kind == 1 ? "Keg" : kind == 2 ? "TreeTap" : "FishTrap",
                                               kind == 0 ? &potRecord : nullptr, Cell(), Cell());
            const bool ready = i % 2 == 0;
            if (kind == 0) {
                ob.AddComponent<CookingPot>().filled = ready;
                pots.push_back(ob.GetComponent<BuildingRef>());
            } else if (kind == 1) {
                ob.AddComponent<JuiceBarrel>().filled = ready;
            } else if (kind == 2) {
                ob.AddComponent<TreeTapController>().filled = ready;
            } else {
                ob.AddComponent<FishTrap>().filled = ready;
            }
        }
        for (int i = 0; i < kRequests; ++i) {
            std::shared_ptr<Manager::RequestedItem> r;
            m.RequestItemAtBuilding(&flour, pots[static_cast<std::size_t>(i)], r, 6);
            requests.push_back(r);
        }
        m.inventory.push_back(std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{&flour, 1000000, {}, {}}));

        const engine::Template worker = WorkerTemplate();
        for (int i = 0; i < kWorkers; ++i) {
            engine::SceneObject& ob =
                scene.Instantiate(worker, engine::Vec3(Cell() + 0.5f, Cell() + 0.5f, 0.0f), engine::Quaternion::identity());
            LittleGuy& g = *ob.GetComponent<LittleGuy>();
            g.SetLittleGuyType(GuyType::Starter, nullptr);
            m.littleGuys.emplace_back(g);
            workers.push_back(&g);
            g.seeker->AddPathCallback([this](const engine::Path&) { ++pathsAnswered; });
        }
        // Every walk frame shown once before measuring (a sprite is looked up on its first showing).
        for (int i = 0; i < 20; ++i) farm.world.StepFrame(kStep);
    }

    engine::SceneObject& Building(const char* tag, const BuildingData* record, int x, int y) {
        engine::SceneObject& ob = farm.world.scene().CreateObject(tag);
        ob.SetTag(tag);
        ob.transform().SetPosition(engine::Vec3(x + 0.5f, y + 0.5f, 0.0f));
        ob.AddComponent<BuildingRef>().dataRef = record;
        m().allBuildings.emplace_back(ob);
        return ob;
    }

    // Seconds spent in the assigner passes.
    double passSeconds = 0.0;
    void Frame() {
        const auto start = std::chrono::steady_clock::now();
        m().Update_LittleGuyTaskAssigner();
        passSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        farm.world.StepFrame(kStep);
    }

    int Idle() const {
        int n = 0;
        for (const LittleGuy* g : workers) n += g->doingTask ? 0 : 1;
        return n;
    }

    // Every worker idle again, every claim released, the items and requests as they were: the
    // next pass finds the farm as the first one did.
    void Reset() {
        for (LittleGuy* g : workers) {
            g->doingTask = false;
            g->requestRef = nullptr;
            g->carryRequested = 0;
            g->carryLimit = false;
        }
        for (const std::shared_ptr<Manager::FarmTileData>& t : m().tileData)
            if (t) t->currentlyTargeted = false;
        for (Manager::HarvestableObject& entry : m().brain_HarvestableObjects) entry.currentlyTargeted = false;
        m().itemsToCarry = dropped;
        m().itemsRequested = requests;
        for (const std::shared_ptr<Manager::RequestedItem>& r : requests) {
            r->amountRequested = 6;
            r->currentItemsWaitingToBeRetrieved = 0;
        }
    }
};

void PerWorker(benchmark::State& state) {
    state.counters["per_worker"] = benchmark::Counter(static_cast<double>(kWorkers) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Frames of the farm at work: each frame's assigner pass serves the workers that came idle, and
// the engine's frame walks, times and completes the tasks. The first frames, in which every
// worker is idle, are measured in the next benchmark; here they run before the measurement.
void BM_Brain_Frame(benchmark::State& state) {
    BusyFarm f(state.range(0) != 0);
    for (int i = 0; i < 100; ++i) f.Frame();
    const long pathsBefore = f.pathsAnswered;
    f.passSeconds = 0.0;
    long idleSeen = 0;
    for (auto _ : state) {
        idleSeen += f.Idle();
        f.Frame();
    }
    PerWorker(state);
    state.counters["paths_per_second"] =
        benchmark::Counter(static_cast<double>(f.pathsAnswered - pathsBefore), benchmark::Counter::kIsRate);
    state.counters["idle_per_frame"] = static_cast<double>(idleSeen) / static_cast<double>(state.iterations());
    state.counters["items_waiting"] = static_cast<double>(f.m().itemsToCarry.size());
    state.counters["pass_ms"] = 1000.0 * f.passSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Brain_Frame)->ArgName("plantColliders")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1500)->UseRealTime();

// The pass in which all 200 workers are idle: one decision and 200 trials, supply first.
void BM_Brain_AllIdlePass(benchmark::State& state) {
    BusyFarm f;
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        f.m().Update_LittleGuyTaskAssigner();
    }
    PerWorker(state);
    state.counters["idle_after"] = f.Idle();
}
BENCHMARK(BM_Brain_AllIdlePass)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// One decision: the grid scan into the six lists, the buildings, the biases and the sort.
void BM_Brain_Decide(benchmark::State& state) {
    BusyFarm f;
    f.m().Brain_Create();
    f.m().Brain_Decide();
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) f.m().Brain_Decide();
    state.counters["allocs_per_iter"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["per_cell"] = benchmark::Counter(static_cast<double>(kSide) * kSide * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["waterable"] = static_cast<double>(f.m().brain_WaterableTiles.size());
    state.counters["harvestable"] = static_cast<double>(f.m().brain_HarvestableTiles.size());
}
BENCHMARK(BM_Brain_Decide)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

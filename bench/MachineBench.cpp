// 500 production buildings at work on a 200 x 200 farm, all of it owned: 50 kegs and 50 pots
// (half working a unit, half waiting for their ingredient), 100 compost heaps (half collecting,
// half producing), 100 level-3 sprinklers over tilled soil, 50 tree taps and 50 fish traps
// filling, and 100 seed drones flying their trips (their planted cells are cleared and the stock
// refreshed every 4 s, outside the measured time, so they keep flying). The workers and the
// farm's own loop are off: a frame is the buildings' own per-frame, late-frame and physics-step
// code. Frames of 0.02 s with one physics step each; measured per kind (the other kinds put
// away) and all together, as the time per building per step and the allocations per frame after
// the warm-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/OwnedFarmScene.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "game/farm/Manager.h"
#include "game/production/AutoSeeder.h"
#include "game/production/CompostHeap.h"
#include "game/production/CookingPot.h"
#include "game/production/FishTrap.h"
#include "game/production/JuiceBarrel.h"
#include "game/production/Sprinkler.h"
#include "game/production/TreeTapController.h"
#include "game/save/SaveManager.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"
#include "game/workers/LittleGuy.h"

namespace {

constexpr int kSide = 200;
constexpr double kStep = 0.02;
constexpr int kPerKind = 100;
// Frames between the drones' resets (4 s).
constexpr int kDroneRound = 200;

enum class Kind { RecipeMachines, Heaps, Sprinklers, TapsAndTraps, Drones };

const BuildingData* Rec(const char* name) {
    const BuildingData* r = engine::Content::Shared().Find<BuildingData>("Buildings", name);
    if (!r) throw std::runtime_error(std::string("no building record ") + name);
    return r;
}
const Item* ItemOf(const char* id) {
    const Item* item = engine::Content::Shared().FindById<Item>("Items", id);
    if (!item) throw std::runtime_error(std::string("no item ") + id);
    return item;
}
std::vector<ItemHeld> Held(const Item* item, int count) {
    ItemHeld one;
    one.item = item;
    return std::vector<ItemHeld>(static_cast<std::size_t>(count), one);
}

class MachineFarm {
public:
    MachineFarm() : dir_(std::filesystem::temp_directory_path() / "tillfolk-machinebench") {
        std::filesystem::create_directories(dir_);
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        engine::App::SetDataDir(dir_.string());
        world_.LoadScene(OwnedFarmScene(kSide));
        world_.StepFrames(30, kStep);
        Manager& mm = m();
        mm.SetGoldCurrency(1 << 30);
        for (const auto& g : mm.littleGuys)
            if (g) g->object().SetActive(false);
        mm.CheckItemForUnlocked(ItemOf("kale"));
        mm.CheckItemForUnlocked(ItemOf("oats"));
        mm.CheckItemForUnlocked(ItemOf("organics"));
        mm.AddItems({{ItemOf("wheat_seed"), {}}}, true, 1000000);
        seeds_ = mm.FindStack(ItemOf("wheat_seed"));

        // Sprinklers 7 cells apart, their whole reach tilled.
        for (int x = 17; x < 17 + 70; ++x)
            for (int y = 17; y < 17 + 70; ++y) Cell(x, y)->isDirt = true;
        for (int i = 0; i < kPerKind; ++i) Add(Kind::Sprinklers, Place("Grand Sprinkler", 20 + 7 * (i % 10), 20 + 7 * (i / 10)));
        for (engine::SceneObject* ob : of_[static_cast<int>(Kind::Sprinklers)])
            if (ob->GetComponent<Sprinkler>()->lvl != 3) throw std::runtime_error("not a level-3 sprinkler");

        // Kegs and pots locked on 99 units, every other one handed its ingredient.
        for (int i = 0; i < kPerKind; ++i) {
            const bool keg = i % 2 == 0;
            engine::SceneObject& ob = Place(keg ? "Keg" : "Cooking Pot", 20 + 2 * (i / 2), keg ? 100 : 102);
            world_.StepFrame(kStep);
            RecipeMachine& mc = *ob.GetComponent<RecipeMachine>();
            mc.changeProduceAmount(98);
            mc.StartProductionOfItemViaButton();
            if ((i / 2) % 2 == 0) mc.AddedTheItemToTheBuilding(Held(ItemOf(keg ? "kale" : "oats"), 1));
            Add(Kind::RecipeMachines, ob);
        }

        // Heaps on their first recipe, half of them with everything delivered.
        for (int i = 0; i < kPerKind; ++i) {
            engine::SceneObject& ob = Place("Compost Heap", 20 + 2 * (i % 50), 104 + 2 * (i / 50));
            world_.StepFrame(kStep);
            CompostHeap& heap = *ob.GetComponent<CompostHeap>();
            heap.LockIn();
            for (const Manager::InventoryItem& need : heap.neededItemsPerCompostBag[0].items)
                heap.AddMaterial(Held(need.itemRef, i % 2 == 0 ? need.amountInStack : need.amountInStack / 2));
            Add(Kind::Heaps, ob);
        }

        // Taps on grown trees and traps, filling from empty.
        for (int i = 0; i < kPerKind; ++i) {
            const bool tap = i % 2 == 0;
            engine::SceneObject& ob = world_.scene().Instantiate(Rec(tap ? "Tree Tap" : "Fish Trap")->templateBuildingObject,
                                                                 engine::Vec3(20.5f + i, 110.5f, 0.0f),
                                                                 engine::Quaternion::identity());
            world_.StepFrame(kStep);
            if (tap) {
                auto& t = *ob.GetComponent<TreeTapController>();
                t.SetProduceItem(ItemOf("sap"));
                t.SetWaitingForTree(false, false);
            }
            Add(Kind::TapsAndTraps, ob);
        }

        // Drones 3 cells apart, their four cells tilled.
        for (int i = 0; i < kPerKind; ++i) {
            const int x = 20 + 3 * (i % 50), y = 120 + 4 * (i / 50);
            for (auto [dx, dy] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) Cell(x + dx, y + dy)->isDirt = true;
            Add(Kind::Drones, Place("Seed Drone", x, y));
            droneCells_.push_back({x, y});
        }
        // The farm's own loop is not measured.
        mm.SetEnabled(false);
        world_.StepFrames(50, kStep);
    }
    ~MachineFarm() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Manager& m() { return *world_.scene().FindFirst<Manager>(true); }
    std::shared_ptr<Manager::FarmTileData> Cell(int x, int y) { return m().GetFarmTileAt(x, y); }

    // Only the kinds listed stand on the farm.
    void Show(const std::vector<Kind>& kinds) {
        for (int k = 0; k < 5; ++k) {
            bool on = false;
            for (Kind shown : kinds) on = on || static_cast<int>(shown) == k;
            for (engine::SceneObject* ob : of_[k]) ob->SetActive(on);
        }
    }
    int Count(const std::vector<Kind>& kinds) const {
        int n = 0;
        for (Kind k : kinds) n += static_cast<int>(of_[static_cast<int>(k)].size());
        return n;
    }
    void Frame() { world_.StepFrame(kStep); }

    // The drones' planted cells cleared and the stock refreshed, so every drone flies again.
    // Returns how many seeds they had placed.
    int ResetDrones() {
        int placed = 0;
        engine::Scene& scene = world_.scene();
        for (auto [x, y] : droneCells_)
            for (auto [dx, dy] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
                const auto& cell = Cell(x + dx, y + dy);
                if (!cell->objectRef) continue;
                ++placed;
                scene.Destroy(cell->objectRef->object());
                cell->objectRef = nullptr;
                cell->cropData = nullptr;
                cell->isOccupied = false;
                cell->isPlanted = false;
            }
        m().UpdateItemDisplayInInventory(seeds_);
        return placed;
    }

private:
    engine::SceneObject& Place(const char* record, int x, int y) {
        const auto& cell = Cell(x, y);
        m().FullBuildingPlacement(cell, Rec(record), true, true, true, false);
        engine::Transform* t = cell->buildRef.Get();
        if (!t) throw std::runtime_error(std::string("not placed: ") + record);
        return t->object();
    }
    void Add(Kind k, engine::SceneObject& ob) { of_[static_cast<int>(k)].push_back(&ob); }

    std::filesystem::path dir_;
    engine::TestWorld world_;
    std::vector<engine::SceneObject*> of_[5];
    std::vector<std::pair<int, int>> droneCells_;
    std::shared_ptr<Manager::InventoryItem> seeds_;
};

MachineFarm& Farm() {
    static MachineFarm farm;
    return farm;
}

void Frames(benchmark::State& state, const std::vector<Kind>& kinds) {
    MachineFarm& f = Farm();
    f.Show(kinds);
    const bool drones = f.Count({Kind::Drones}) > 0 && std::find(kinds.begin(), kinds.end(), Kind::Drones) != kinds.end();
    // Warm-up: two rounds of trips, every sprite and pool object met once.
    for (int i = 0; i < 2 * kDroneRound; ++i) {
        f.Frame();
        if (drones && i % kDroneRound == kDroneRound - 1) f.ResetDrones();
    }
    std::uint64_t allocs = 0;
    long frame = 0;
    long seeds = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        f.Frame();
        allocs += AllocationCount() - before;
        if (drones && ++frame % kDroneRound == 0) {
            state.PauseTiming();
            seeds += f.ResetDrones();
            state.ResumeTiming();
        }
    }
    state.counters["buildings"] = f.Count(kinds);
    state.counters["per_building_step"] = benchmark::Counter(
        static_cast<double>(std::max(1, f.Count(kinds))) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    // The seeds placed count in the drones' frames: each makes its seed object, as the player's placing does.
    if (drones) state.counters["seeds_per_frame"] = static_cast<double>(seeds) / static_cast<double>(state.iterations());
    f.Show({Kind::RecipeMachines, Kind::Heaps, Kind::Sprinklers, Kind::TapsAndTraps, Kind::Drones});
}

void BM_MachineFrame_KegsAndPots(benchmark::State& s) { Frames(s, {Kind::RecipeMachines}); }
void BM_MachineFrame_CompostHeaps(benchmark::State& s) { Frames(s, {Kind::Heaps}); }
void BM_MachineFrame_Level3Sprinklers(benchmark::State& s) { Frames(s, {Kind::Sprinklers}); }
void BM_MachineFrame_TapsAndTraps(benchmark::State& s) { Frames(s, {Kind::TapsAndTraps}); }
void BM_MachineFrame_SeedDrones(benchmark::State& s) { Frames(s, {Kind::Drones}); }
void BM_MachineFrame_All500(benchmark::State& s) {
    Frames(s, {Kind::RecipeMachines, Kind::Heaps, Kind::Sprinklers, Kind::TapsAndTraps, Kind::Drones});
}
// The frame with no building standing: what the per-kind frames carry besides the buildings.
void BM_MachineFrame_NoBuildings(benchmark::State& s) { Frames(s, {}); }

}  // namespace

BENCHMARK(BM_MachineFrame_KegsAndPots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineFrame_CompostHeaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineFrame_Level3Sprinklers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineFrame_TapsAndTraps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineFrame_SeedDrones)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineFrame_All500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineFrame_NoBuildings)->Unit(benchmark::kMicrosecond);

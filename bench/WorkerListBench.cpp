// The worker list with 200 workers of the ten made kinds (20 each): every row added from an empty
// list (each add re-sorts the shown tab), a switch to each tab, one master toggle with its
// refresh of every row, and the rows' side buttons sliding with the list open. Times per row
// added, per tab switch, per toggle and per slide frame, with the allocations of each loop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/LittleGuyRequirements.h"
#include "game/workers/LittleGuy.h"

namespace {

constexpr int kWorkers = 200;
constexpr int kKinds = 10;

struct ListFarm {
    engine::TestWorld world;
    Manager* m = nullptr;
    std::vector<LittleGuy*> workers;

    ListFarm() {
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(1);
        world.LoadScene({"Main", 0, [](engine::Scene& scene) {
                             FarmSceneOptions o;
                             o.layout = FarmLayout::Tiny();
                             o.layout.workerCells = {};
                             o.withSaveService = false;
                             BuildFarmScene(scene, o);
                         }});
        m = Manager::Find();
        if (engine::SceneObject* menu = m->mainMenu.Get()) menu->SetActive(false);
        m->AllStartStuff(false, 0.02f);
        const auto kinds = LittleGuyRequirements::LoadAll(engine::Content::Shared());
        const engine::Template worker = WorkerTemplate();
        for (int i = 0; i < kWorkers; ++i) {
            const auto type = static_cast<GuyType>(static_cast<int>(GuyType::Wheat) + i % kKinds);
            engine::SceneObject& ob = world.scene().Instantiate(worker, engine::Vec3(3.5f, 3.5f, 0.0f), engine::Quaternion::identity());
            LittleGuy& g = *ob.GetComponent<LittleGuy>();
            for (const LittleGuyRequirements* k : kinds)
                if (k->littleGuyType == type) g.SetLittleGuyType(type, k);
            g.playerSetName = "Worker " + std::to_string(i);
            m->littleGuys.emplace_back(g);
            workers.push_back(&g);
        }
        world.StepFrames(2);
    }

    void AddRows() {
        for (int i = 0; i < kWorkers; ++i) m->AddLittleGuySlot(*workers[static_cast<std::size_t>(i)], i);
    }

    // Back to the scene's list: only the all-workers tab, no rows or labels.
    void ClearRows() {
        engine::Scene& scene = world.scene();
        for (const auto& row : m->littleGuySlots)
            if (row.slotRef) scene.Destroy(*row.slotRef);
        for (const auto& label : m->highlightObjects)
            if (label.obj) scene.Destroy(*label.obj);
        for (std::size_t i = 1; i < m->lgh_guyTabs.size(); ++i)
            if (m->lgh_guyTabs[i].tabRef) scene.Destroy(*m->lgh_guyTabs[i].tabRef);
        m->littleGuySlots.clear();
        m->highlightObjects.clear();
        m->littleGuyTabButtonsList.clear();
        m->lgh_guyTabs.resize(1);
        m->lgh_currentSortGuyType = GuyType::Undefined;
        world.StepFrames(1);
    }
};

void Report(benchmark::State& state, std::uint64_t allocations, double perIteration, const char* unit) {
    state.counters[unit] =
        benchmark::Counter(perIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_WorkerListAddRows200(benchmark::State& state) {
    ListFarm f;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.ClearRows();
        const std::uint64_t before = AllocationCount();
        state.ResumeTiming();
        f.AddRows();
        allocations += AllocationCount() - before;
    }
    Report(state, allocations, kWorkers, "s_per_row");
}
BENCHMARK(BM_WorkerListAddRows200)->Unit(benchmark::kMillisecond);

void BM_WorkerListTabSwitch200(benchmark::State& state) {
    ListFarm f;
    f.AddRows();
    std::vector<int> tabs;
    for (const auto& t : f.m->lgh_guyTabs) tabs.push_back(static_cast<int>(t.type));
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        for (const int t : tabs) f.m->LGH_SortLittleGuys(t);
    }
    Report(state, AllocationCount() - before, static_cast<double>(tabs.size()), "s_per_switch");
}
BENCHMARK(BM_WorkerListTabSwitch200)->Unit(benchmark::kMicrosecond);

void BM_WorkerListMasterToggle200(benchmark::State& state) {
    ListFarm f;
    f.AddRows();
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) f.m->LGH_FocusCarry();
    Report(state, AllocationCount() - before, 1.0, "s_per_toggle");
}
BENCHMARK(BM_WorkerListMasterToggle200)->Unit(benchmark::kMicrosecond);

void BM_WorkerListTabSlide200(benchmark::State& state) {
    ListFarm f;
    f.AddRows();
    f.m->openLittleGuyMenu = true;
    constexpr int kFrames = 100;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every side button starts part-way, so each frame moves them again.
        for (const auto& r : f.m->littleGuyTabButtonsList)
            r->SetAnchoredPosition(engine::Vec2(60.0f, r->anchoredPosition().y));
        const std::uint64_t before = AllocationCount();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) f.m->Update_WorkerTabSlide();
        allocations += AllocationCount() - before;
    }
    Report(state, allocations, kFrames, "s_per_frame");
}
BENCHMARK(BM_WorkerListTabSlide200)->Unit(benchmark::kMicrosecond);

}  // namespace

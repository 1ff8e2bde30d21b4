// The worker list with 200 workers of the ten made kinds (20 each): every row added from an empty
// list (each add re-sorts the shown tab), a switch to each tab, one master toggle with its
// refresh of every row, and the rows' side buttons sliding with the list open. Times per row
// added, per tab switch, per toggle and per slide frame, with the allocations of each loop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/WorkerListFarm.h"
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

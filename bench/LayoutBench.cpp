// The layout with a full interface: 200 worker rows with their tabs, 500 stacks in the inventory
// and the whole shop. One reflow on a UI-scale change (the slider's handler: sizes, every list
// re-sorted, the canvases' reference size), with its allocations; and one farm frame of a side-menu
// resize drag (each frame re-sorts every list), against a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchStacks.h"
#include "bench/WorkerListFarm.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/Slider.h"

namespace {

constexpr int kStacks = 500;

struct LayoutFarm : ListFarm {
    std::vector<Item> items;

    LayoutFarm() {
        AddRows();
        items = AddBenchStacks(*m, kStacks);
        m->OpenInventory();
        world.StepFrames(60);
    }
};

void BM_LayoutUiScaleReflow(benchmark::State& state) {
    LayoutFarm f;
    if (f.m->inventory.size() < kStacks || f.m->shopSlots.empty() || f.m->littleGuySlots.size() < kWorkers) {
        state.SkipWithError("the lists are not full");
        return;
    }
    engine::Slider& slider = *f.m->Settings_UiScale;
    bool high = false;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        high = !high;
        slider.SetValue(high ? 0.095f : 0.0f);
    }
    state.counters["allocs_per_reflow"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayoutUiScaleReflow)->Unit(benchmark::kMillisecond);

void BM_LayoutSideMenuDragFrame(benchmark::State& state) {
    LayoutFarm f;
    f.m->currentStripType = StripType::Horizontal;
    f.m->MouseHoverResizeTab_Enable();
    engine::InputScript::PressMouse(0);
    float x = 900.0f;
    double worst = 0.0, total = 0.0;
    std::int64_t frames = 0;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        // Back and forth by 40 pixels: every frame changes the width.
        x = x == 900.0f ? 860.0f : 900.0f;
        engine::InputScript::MovePointer(engine::Vec2(x, 500.0f));
        const auto t0 = std::chrono::steady_clock::now();
        f.world.StepFrame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
    }
    state.counters["frame_ms_mean"] = frames ? total / static_cast<double>(frames) : 0.0;
    state.counters["frame_ms_worst"] = worst;
    state.counters["frame_ms_budget"] = 16.7;
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayoutSideMenuDragFrame)->Unit(benchmark::kMillisecond);

}  // namespace

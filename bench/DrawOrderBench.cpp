// The draw order of one frame of the authored farm (every renderer sorted back to front), with
// its sorting groups (the sign, the workers) and with them switched off, and the allocations a
// frame's build makes once warm.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchFarm.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/SortingGroup.h"

namespace {

void BM_DrawOrderAuthoredFarm(benchmark::State& state) {
    BenchFarm farm("tillfolk-draworderbench");
    engine::Scene& scene = farm.world().scene();
    const std::vector<engine::SortingGroup*> groups = scene.FindAll<engine::SortingGroup>(true);
    if (state.range(0) == 0)
        for (engine::SortingGroup* g : groups) g->SetEnabled(false);
    engine::DrawOrder& order = engine::DrawOrder::Of(farm.world());
    std::vector<engine::DrawOrder::Entry> entries;
    order.Build(entries);
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        order.Build(entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["allocs_per_iter"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["renderers"] = order.rendererCount();
    state.counters["groups"] = static_cast<double>(state.range(0) == 0 ? 0 : groups.size());
}
BENCHMARK(BM_DrawOrderAuthoredFarm)->ArgName("groups")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

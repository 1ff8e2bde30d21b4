// The farm's frame: one frame of the authored farm scene (every object's hooks, the Manager's
// frame loop), and the spring step that every animated value runs.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchFarm.h"
#include "game/farm/Manager.h"

namespace {

void BM_FarmFrame(benchmark::State& state) {
    BenchFarm farm("tillfolk-farmbench");
    for (auto _ : state) farm.world().StepFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FarmFrame)->Unit(benchmark::kMicrosecond);

void BM_SpringCalculation(benchmark::State& state) {
    std::vector<Manager::SpringValue> springs(static_cast<std::size_t>(state.range(0)));
    for (auto& s : springs) {
        s.stiffness = 1200.0f;
        s.damping = 18.0f;
    }
    float target = 1.0f;
    for (auto _ : state) {
        for (auto& s : springs) Manager::SpringCalculation(s, target, 0.02f);
        target = -target;
        benchmark::DoNotOptimize(springs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpringCalculation)->Arg(1000);

}  // namespace

// One growth tick over a 200 x 200 farm, every cell planted, watered and growing: the cost per
// cell of the tick that runs twice a second.
#include <benchmark/benchmark.h>

#include "bench/PlantedFarm.h"

namespace {

constexpr int kSide = PlantedFarm::kSide;

void BM_GrowthTick200x200(benchmark::State& state) {
    PlantedFarm farm;
    for (auto _ : state) farm.m->Update_PlantGrowthHandler(0.5f);
    state.counters["per_cell"] = benchmark::Counter(static_cast<double>(kSide) * kSide * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GrowthTick200x200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

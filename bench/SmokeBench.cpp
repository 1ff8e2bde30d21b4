/*
 * Times formatting one float and one int through engine::Format's numbered placeholders.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Format.h"

static void BM_FormatComposite(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::Format("({0}, {1})", 1.5f, 42));
}
BENCHMARK(BM_FormatComposite);

// The wind over a fully planted 200 x 200 farm (40,000 crops): one farm turn of the plant-shake
// scheduler as a late frame runs it (completing the last turn's job, then scheduling the next
// with its copies), on the thread pool and in synchronous mode. Reported per plant per frame,
// with the longest late frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/PlantedFarm.h"
#include "engine/core/JobHandle.h"
#include "engine/jobs/ThreadPool.h"
#include "game/world/PlantShakeManager.h"

namespace {

void WindTurns(benchmark::State& state, bool synchronous) {
    PlantedFarm farm;
    auto& wind = farm.world.scene().CreateObject("PlantShakeManager").AddComponent<PlantShakeManager>();
    wind.synchronous = synchronous;
    wind.disableCPUDrivenWind = true;  // the turns are run here
    const auto plants = static_cast<double>(farm.m->allPlants.size());
    float now = 1.0f;
    engine::JobHandle turn = wind.NewSchedule_PlantShake(now, 1.0f / 60.0f);
    double longest = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        turn.Complete();
        now += 1.0f / 60.0f;
        turn = wind.NewSchedule_PlantShake(now, 1.0f / 60.0f);
        if (synchronous) turn.Complete();
        const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, took);
    }
    turn.Complete();
    state.counters["per_plant"] =
        benchmark::Counter(plants * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["longest_late_frame_us"] = longest;
    state.counters["plants"] = plants;
}

void BM_WindFarmTurn200x200_ThreadPool(benchmark::State& state) { WindTurns(state, false); }
void BM_WindFarmTurn200x200_Synchronous(benchmark::State& state) { WindTurns(state, true); }

}  // namespace

BENCHMARK(BM_WindFarmTurn200x200_ThreadPool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindFarmTurn200x200_Synchronous)->Unit(benchmark::kMillisecond)->UseRealTime();

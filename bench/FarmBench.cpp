// The farm's frame: one frame of the authored farm scene (every object's hooks, the Manager's
// frame loop), and the spring step that every animated value runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"

namespace {

void BM_FarmFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "tillfolk-farmbench";
    std::filesystem::create_directories(dir);
    Manager::ResetStatics();
    SaveManager::saving = false;
    engine::Random::InitState(1);
    engine::TestWorld world;
    engine::App::SetDataDir(dir.string());
    world.LoadScene(FarmSceneDefinition());
    world.StepFrames(120);  // past the start-up's delayed calls and the first scan
    for (auto _ : state) world.StepFrame();
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(dir);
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

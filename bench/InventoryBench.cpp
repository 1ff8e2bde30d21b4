// Sorting the inventory's rows with 500 stacks stocked: the walk the menu runs when it opens,
// when a tab is picked and after every change of the stock.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchStacks.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "game/farm/Manager.h"
#include "game/scene/FarmScene.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"

namespace {

constexpr int kStacks = 500;

void BM_InventorySort500(benchmark::State& state) {
    engine::Random::InitState(1);
    Manager::ResetStatics();
    engine::TestWorld world;
    world.LoadScene({"Main", 0, [](engine::Scene& scene) {
                         FarmSceneOptions o;
                         o.layout = FarmLayout::Tiny();
                         o.withSaveService = false;
                         BuildFarmScene(scene, o);
                     }});
    Manager& m = *world.scene().FindFirst<Manager>(true);
    m.AllStartStuff(false, 0.02f);

    // Five hundred distinct items over the three item tabs.
    const std::vector<Item> items = AddBenchStacks(m, kStacks);
    world.StepFrame();

    int tab = 0;
    for (auto _ : state) {
        m.SortInventoryItems(tab);
        tab = (tab + 1) % 4;
    }
    state.counters["per_stack"] = benchmark::Counter(static_cast<double>(kStacks) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InventorySort500)->Unit(benchmark::kMicrosecond);

}  // namespace

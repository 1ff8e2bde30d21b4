// The soak on a grown farm: the game's own farm with its soil widened over most of the owned land,
// sown with an area drag and left to its four workers for ten minutes of game time (crops
// everywhere, workers busy), then played by the seeded random player for two minutes of game
// time. Frames per second of wall time; the live heap and the resident set after the growth
// (warm) and at the end.
#include <benchmark/benchmark.h>

#include "engine/platform/KeyCode.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/play/ProcessMemory.h"
#include "tests/game/play/RandomPlayer.h"

namespace {

FarmLayout GrownLayout() {
    FarmLayout l = FarmLayout::Authored();
    l.dirt = {-6, -4, 8, 6};
    l.workerCells = {{-1, 3}, {1, 3}, {-3, 3}, {-5, 3}};
    return l;
}

int Crops(Manager& m) {
    int n = 0;
    for (const auto& cell : m.tileData)
        if (cell && cell->isDirt && cell->cropData) ++n;
    return n;
}

double Megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

void BM_Soak_GrownFarm(benchmark::State& state) {
    const FarmLayout layout = GrownLayout();
    PlayerFarm p({.layout = layout});
    Manager& m = p.m();
    m.SetGoldCurrency(1000);
    m.AddItems({ItemHeld{&PlayerFarm::ItemById("wheat_seed"), {}}}, true, 400);
    p.TapKey(engine::KeyCode::P);
    p.DragCells({layout.dirt.x, layout.dirt.y}, {layout.dirt.x + layout.dirt.width - 1, layout.dirt.y + layout.dirt.height - 1});
    p.TapKey(engine::KeyCode::Return);
    p.RunFor(5.0f);
    p.TapKey(engine::KeyCode::P);
    p.RunFor(600.0f);
    const std::size_t heapWarm = LiveHeapBytes();
    const std::size_t residentWarm = ResidentBytes();
    const int cropsWarm = Crops(m);

    RandomPlayer player(7, layout.owned);
    for (auto _ : state) {
        player.Act(p);
        p.Step();
    }
    player.Settle();

    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["crops_warm"] = cropsWarm;
    state.counters["heap_warm_MB"] = Megabytes(heapWarm);
    state.counters["heap_end_MB"] = Megabytes(LiveHeapBytes());
    state.counters["rss_warm_MB"] = Megabytes(residentWarm);
    state.counters["rss_end_MB"] = Megabytes(ResidentBytes());
}
BENCHMARK(BM_Soak_GrownFarm)->Unit(benchmark::kMicrosecond)->Iterations(120 * 60);

}  // namespace

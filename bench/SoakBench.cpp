// The soak on a grown farm: the game's own farm with its soil widened over most of the owned land
// and four workers, the free soil sown with an area drag at the start of each of ten minutes of
// game time (crops everywhere, workers busy), then played by the seeded random player for two
// minutes of game time. Frames per second of wall time; the live heap and the resident set after
// the growth (warm) and at the end.
#include <benchmark/benchmark.h>

#include "engine/platform/KeyCode.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/play/ProcessMemory.h"
#include "tests/game/play/RandomPlayer.h"

namespace {

FarmLayout GrownLayout() {
    FarmLayout l = FarmLayout::Authored();
    // Clear of the quick-pick bars at the foot of the view, so every cell takes a click.
    l.dirt = {-6, -2, 8, 6};
    l.workerCells = {{-1, 4}, {1, 4}, {-3, 4}, {-5, 4}};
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
    p.ClickCell(3, 4);  // the early notice goes
    // Ten minutes, the free soil sown again with an area drag at the start of each.
    for (int minute = 0; minute < 10; ++minute) {
        p.TapKey(engine::KeyCode::P);
        p.DragCells({layout.dirt.x, layout.dirt.y}, {layout.dirt.x + layout.dirt.width - 1, layout.dirt.y + layout.dirt.height - 1});
        p.TapKey(engine::KeyCode::Return);
        p.RunFor(1.0f);
        p.TapKey(engine::KeyCode::P);
        p.RunFor(59.0f);
        p.CloseGoalBanner();
    }
    const std::size_t heapWarm = LiveHeapBytes();
    const std::size_t residentWarm = ResidentBytes();
    const int cropsWarm = Crops(m);

    RandomPlayer player(7, layout.owned);
    for (auto _ : state) {
        player.Act(p);
        p.Step();
    }
    player.Settle();
    // A stray click on the exit panel's quit would leave the rest of the frames empty.
    if (p.farm.world().IsStopped()) state.SkipWithError("the random player quit the game");

    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["crops_warm"] = cropsWarm;
    state.counters["heap_warm_MB"] = Megabytes(heapWarm);
    state.counters["heap_end_MB"] = Megabytes(LiveHeapBytes());
    state.counters["rss_warm_MB"] = Megabytes(residentWarm);
    state.counters["rss_end_MB"] = Megabytes(ResidentBytes());
}
BENCHMARK(BM_Soak_GrownFarm)->Unit(benchmark::kMicrosecond)->Iterations(120 * 60)->UseRealTime();

}  // namespace

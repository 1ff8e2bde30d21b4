// The pond's rule tile on a 200 x 200 water map: painting every cell (per cell, the refreshes
// of the neighbours that read it included), changing one cell of the full map (per change,
// erased and painted back) and the shared cache's rebuild when a second rule tile appears.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/render/Grid.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Tilemap.h"
#include "game/scene/GameArt.h"
#include "game/world/RuleTileRecord.h"

namespace {

constexpr int kSide = 200;

std::shared_ptr<Map::RandomAnimationRuleTile> PondWater() {
    if (engine::SpriteRegistry::Global().atlases().empty()) GameArt::LoadAtlases();
    return RuleTileRecord::Named("PondWater", "the rule tile benchmark");
}

struct WaterMap {
    engine::TestWorld world;
    engine::SceneObject& gridOb = world.scene().CreateObject("Grid");
    engine::Grid& grid = gridOb.AddComponent<engine::Grid>();
    engine::Tilemap& map = world.scene().CreateObject("Water", &gridOb).AddComponent<engine::Tilemap>();

    void PaintAll(const std::shared_ptr<engine::TileBase>& tile) {
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) map.SetTile(engine::Vec3i(x, y, 0), tile);
    }
};

void BM_RuleTilePaintEveryCell200x200(benchmark::State& state) {
    const auto tile = PondWater();
    for (auto _ : state) {
        state.PauseTiming();
        auto water = std::make_unique<WaterMap>();
        state.ResumeTiming();
        water->PaintAll(tile);
        state.PauseTiming();
        water.reset();
        state.ResumeTiming();
    }
    state.counters["per_cell"] = benchmark::Counter(double(kSide) * kSide * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RuleTileOneChangeInFullMap(benchmark::State& state) {
    const auto tile = PondWater();
    WaterMap water;
    water.PaintAll(tile);
    const engine::Vec3i middle(kSide / 2, kSide / 2, 0);
    for (auto _ : state) {
        water.map.SetTile(middle, nullptr);
        water.map.SetTile(middle, tile);
    }
    state.counters["per_change"] =
        benchmark::Counter(2.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RuleTileCacheRebuildOnASecondTile(benchmark::State& state) {
    const auto tile = PondWater();
    // Another rule tile with the same rules: its first cell changes the map's used tiles.
    auto other = std::make_shared<Map::RandomAnimationRuleTile>("OtherWater");
    other->m_DefaultSprite = tile->m_DefaultSprite;
    other->m_TilingRules = tile->m_TilingRules;
    WaterMap water;
    water.PaintAll(tile);
    const engine::Vec3i corner(0, 0, 0);
    for (auto _ : state) {
        water.map.SetTile(corner, other);
        state.PauseTiming();
        water.map.SetTile(corner, tile);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_RuleTilePaintEveryCell200x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuleTileOneChangeInFullMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RuleTileCacheRebuildOnASecondTile)->Unit(benchmark::kMicrosecond);

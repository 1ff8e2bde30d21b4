// The water mask rebuilt at its default size (256 x 144, 36,864 samples) on the authored farm,
// with the camera over the pond and over the river. Reported per rebuild and per sample, with the
// share of samples that found water.
#include <benchmark/benchmark.h>

#include "bench/BenchFarm.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "game/world/SpriteOverseer.h"

namespace {

void MaskRebuild(benchmark::State& state, engine::Vec3 camera) {
    BenchFarm farm("tillfolk-bench-reflections");
    Manager& m = farm.manager();
    m.cameraTransform->SetPosition(camera);
    SpriteOverseer& overseer = *farm.world().scene().FindFirst<SpriteOverseer>();
    for (auto _ : state) {
        overseer.CreateWaterMask();
        benchmark::DoNotOptimize(overseer.waterMaskTexture->version());
    }
    const double samples = static_cast<double>(overseer.textureWidth) * overseer.textureHeight;
    int water = 0;
    for (int i = 0; i < overseer.textureHeight; ++i)
        for (int j = 0; j < overseer.textureWidth; ++j) water += overseer.waterMaskTexture->GetPixel(j, i).r > 0.5f;
    state.counters["per_sample"] = benchmark::Counter(samples * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["samples"] = samples;
    state.counters["water_share"] = water / samples;
}

// The authored pond lies on cells (2..4, 1..3); the river's rows are y -17..-15.
void BM_WaterMaskRebuild_OverThePond(benchmark::State& state) { MaskRebuild(state, engine::Vec3(3.5f, 2.5f, -10.0f)); }
void BM_WaterMaskRebuild_OverTheRiver(benchmark::State& state) { MaskRebuild(state, engine::Vec3(0.0f, -15.5f, -10.0f)); }

}  // namespace

BENCHMARK(BM_WaterMaskRebuild_OverThePond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterMaskRebuild_OverTheRiver)->Unit(benchmark::kMillisecond);

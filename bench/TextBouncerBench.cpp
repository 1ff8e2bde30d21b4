// One frame of a text effect over a 1,000-character text: the layout rebuilt, the offsets of
// every character, and the upload; a wave (every character moves) and a hop (one moves).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/TextBouncer.h"

namespace {

void RunEffect(benchmark::State& state, bool wave) {
    engine::TestWorld world;
    // The game's main camera, as the effect finds it once.
    engine::SceneObject& cameraOb = world.scene().CreateObject("Main Camera");
    cameraOb.SetTag("MainCamera");
    cameraOb.AddComponent<engine::Camera>();
    engine::SceneObject& ob = world.scene().CreateObject<engine::RectTransform>("Label");
    static_cast<engine::RectTransform&>(ob.transform()).SetSizeDelta(engine::Vec2(1600, 900));
    ob.transform().SetPosition(engine::Vec3(400, 400, 0));
    auto& text = ob.AddComponent<engine::RichText>();
    std::string words;
    while (words.size() < 1000) words += "harvest the wheat before the rain ";
    words.resize(1000);
    text.SetText(words);
    text.SetFontSize(24);
    auto& fx = ob.AddComponent<TextBouncer>();
    fx.wave = wave;
    fx.bounce = !wave;
    fx.maxHeight = 0.1f;
    // The first frames make the shadow and give the buffers their room.
    world.StepFrames(3);
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        fx.OnFrame();
        benchmark::DoNotOptimize(text.drawnSubMeshes().data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["characters"] = static_cast<double>(text.textInfo().glyphCount());
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_TextBouncerWave1000(benchmark::State& state) { RunEffect(state, true); }
BENCHMARK(BM_TextBouncerWave1000);

void BM_TextBouncerBounce1000(benchmark::State& state) { RunEffect(state, false); }
BENCHMARK(BM_TextBouncerBounce1000);

}  // namespace

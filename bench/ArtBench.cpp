// The game's art: compiling every source in content/Art into its atlases (read, resolve, pack,
// encode the PNGs, JSON and contact sheets; no files written), and binding every compiled atlas
// at start as the game does. Counters: sprites, atlases, and the atlases' pixel area; the label
// lists each atlas's size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/platform/App.h"
#include "engine/render/SpriteRegistry.h"
#include "game/scene/GameArt.h"
#include "tools/artc/ArtCompiler.h"

namespace {

std::vector<std::filesystem::path> ArtSources() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(engine::App::AssetsPath()) / "Art", ec))
        if (e.path().extension() == ".art") files.push_back(e.path());
    return files;
}

void BM_CompileAllArt(benchmark::State& state) {
    const auto files = ArtSources();
    artc::CompiledArt art;
    for (auto _ : state) {
        art = artc::ArtCompiler::Compile(files);
        benchmark::DoNotOptimize(artc::ArtCompiler::Encode(art));
    }
    long long area = 0;
    std::string label;
    for (const artc::PackedAtlas& a : art.atlases) {
        area += static_cast<long long>(a.image.width()) * a.image.height();
        label += (label.empty() ? "" : ", ") + a.name + " " + std::to_string(a.image.width()) + "x" +
                 std::to_string(a.image.height());
    }
    state.counters["sprites"] = art.spriteCount();
    state.counters["atlases"] = static_cast<double>(art.atlases.size());
    state.counters["atlas_px"] = static_cast<double>(area);
    state.SetLabel(label);
}
BENCHMARK(BM_CompileAllArt)->Unit(benchmark::kMillisecond);

void BM_LoadAllAtlasesAtStart(benchmark::State& state) {
    engine::SpriteRegistry& registry = engine::SpriteRegistry::Global();
    engine::LogCapture quiet;  // the start's one line a run
    int atlases = 0;
    for (auto _ : state) {
        registry.Clear();
        atlases = GameArt::LoadAtlases();
        quiet.Clear();
    }
    int sprites = 0;
    for (const auto& a : registry.atlases()) sprites += a->spriteCount();
    registry.Clear();
    state.counters["atlases"] = atlases;
    state.counters["sprites"] = sprites;
}
BENCHMARK(BM_LoadAllAtlasesAtStart)->Unit(benchmark::kMillisecond);

}  // namespace

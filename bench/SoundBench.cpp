// Rendering every sound of content/Audio as the build does: read the definitions, synthesize
// each clip and write it as a WAV file. Reports the number of sounds and clips, the seconds of
// audio and the bytes written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/sfxc/ClipWriter.h"

namespace {

void BM_RenderAllSounds(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path out =
        fs::temp_directory_path() / ("tillfolk-bench-audio-" + std::to_string(::getpid())) / "Audio";
    const std::vector<fs::path> files =
        sfx::ClipWriter::DefinitionFiles({fs::path(TILLFOLK_CONTENT_DIR) / "Audio"});
    sfx::RenderSummary summary;
    for (auto _ : state) {
        std::vector<std::string> errors;
        const auto sounds = sfx::ClipWriter::ReadAll(files, errors);
        if (!errors.empty()) {
            state.SkipWithError(errors.front().c_str());
            break;
        }
        summary = sfx::ClipWriter::WriteAll(sounds, out);
    }
    state.counters["sounds"] = summary.sounds;
    state.counters["clips"] = summary.clips;
    state.counters["audio_s"] = summary.seconds;
    state.counters["MB"] = double(summary.bytes) / 1e6;
    fs::remove_all(out.parent_path());
}
BENCHMARK(BM_RenderAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace

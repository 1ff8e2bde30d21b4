/*
 * Plays a song's pattern order row by row into one mono buffer, which is then scaled to 16-bit or
 * float samples. Row starts come from a running row count that carries across patterns, and each
 * cell's column picks the instrument. The synthesizer makes each note as a clip of its own, so
 * notes overlap freely and may ring past the last row. Scaling has to wait until all notes are
 * summed, because only then is the loudest sample known.
 */
#include "tools/sfxc/SongRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "tools/sfxc/DefinitionError.h"
#include "tools/sfxc/Synthesizer.h"

namespace sfx {

double SongRenderer::RowsLength(const SongDefinition& song) {
    std::size_t rows = 0;
    for (const int p : song.order) rows += song.patterns[static_cast<std::size_t>(p)].rows.size();
    return static_cast<double>(rows) * song.RowSeconds();
}

std::vector<float> SongRenderer::Render(const SongDefinition& song) {
    constexpr double rate = Synthesizer::kSampleRate;
    // Each instrument at each pitch is rendered once and reused for every note of it.
    std::map<std::pair<std::size_t, int>, std::vector<float>> notes;
    const auto note = [&](std::size_t instrument, int semitones) -> const std::vector<float>& {
        // The returned reference stays valid while later notes are added, because a std::map never
        // moves its elements.
        auto [it, fresh] = notes.try_emplace({instrument, semitones});
        if (fresh) {
            SoundDefinition sound = song.instruments[instrument].sound;
            // The copy keeps the song's own definition unchanged. Twelve semitones double the
            // pitch factor and -12 halve it; 0 leaves it alone.
            sound.pitch.values = {sound.pitch.At(0) * std::exp2(semitones / 12.0)};
            it->second = Synthesizer::Render(sound, 0);
        }
        return it->second;
    };

    std::vector<double> mix(static_cast<std::size_t>(std::ceil(RowsLength(song) * rate)) + 1, 0.0);
    std::size_t row = 0;
    for (const int p : song.order) {
        for (const std::vector<int>& cells : song.patterns[static_cast<std::size_t>(p)].rows) {
            // Computed from the row number each time, so rounding never adds up over a long song.
            // With rows of 0.125 s, row 3 starts at 0.375 * 44100 = 16537.5, rounded to sample
            // 16538.
            const auto first = static_cast<std::size_t>(std::llround(static_cast<double>(row) * song.RowSeconds() * rate));
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (cells[c] == SongDefinition::kRest) continue;
                const std::vector<float>& samples = note(c, cells[c]);
                // A note that rings past the buffer lengthens it with silence before it is added.
                if (mix.size() < first + samples.size()) mix.resize(first + samples.size(), 0.0);
                const double gain = song.instruments[c].gain;
                for (std::size_t i = 0; i < samples.size(); ++i) mix[first + i] += samples[i] * gain;
            }
            ++row;
        }
    }

    double loudest = 0.0;
    for (const double x : mix) loudest = std::max(loudest, std::abs(x));
    // Also keeps the division below away from zero, as for an order made only of rests.
    if (!(loudest > 1e-6)) throw DefinitionError(song.file, 0, "order", "the song is silent");
    std::vector<float> out(mix.size());
    const double scale = song.peak / loudest;
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * scale);
    return out;
}

std::vector<std::int16_t> SongRenderer::RenderPcm(const SongDefinition& song) {
    const std::vector<float> samples = Render(song);
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

}  // namespace sfx

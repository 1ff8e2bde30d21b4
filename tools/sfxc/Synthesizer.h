#pragma once
// Renders a sound definition into samples: each layer's oscillator, pitch movement, filter and
// envelope, mixed and scaled so the loudest sample sits at the sound's peak. The same
// definition always gives the same samples (the noise is seeded).
#include <cstdint>
#include <vector>

#include "tools/sfxc/SoundDefinition.h"

namespace sfx {

class Synthesizer {
public:
    static constexpr int kSampleRate = 44100;
    // One-shots fade in and out over this long so they start and end without a click.
    static constexpr double kEdgeFade = 0.002;

    // Samples in [-1, 1] of one variation (0 for a single clip). Throws a DefinitionError when
    // the variation comes out silent.
    static std::vector<float> Render(const SoundDefinition& sound, int variant);
    // 16-bit samples, rounded from Render.
    static std::vector<std::int16_t> RenderPcm(const SoundDefinition& sound, int variant);

    // The envelope at t seconds after a layer starts: a straight rise over attack, full for
    // sustain, then a fall over decay that eases out to 0 (a square curve).
    static double Envelope(double attack, double sustain, double decay, double t);
};

}  // namespace sfx

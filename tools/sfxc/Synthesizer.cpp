/*
 * Builds each clip by summing layers in double precision, then shaping the ends and scaling the
 * result. Render resolves each layer into a Voice for the chosen variation, and Sound adds one
 * sounding of it at a sample offset, once or at every repeat. Each layer has its own noise
 * generator, which lives across its repeats, while phase and filter state start afresh with each
 * sounding. The loop blend or edge fade comes before the peak is measured, so the scaling sees the
 * samples that are really returned.
 */
#include "tools/sfxc/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfxc/DefinitionError.h"

namespace sfx {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// SplitMix64: small, fast and the same everywhere, so a seed always gives the same noise.
struct Noise {
    std::uint64_t state;
    double Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        // The top 53 bits fill a double's precision exactly, giving values from -1 up to but not
        // including 1.
        return double(z >> 11) * (2.0 / double(1ULL << 53)) - 1.0;
    }
};

// Smooths the jump of a square or saw edge over one sample, which keeps high notes from
// ringing with folded-back overtones.
double PolyBlep(double phase, double step) {
    // Just after the edge the correction climbs from -1 to 0, and just before it from 0 to 1.
    // Added to a rising jump from -1 to 1, it makes the wave pass through 0 at the edge itself.
    // Here step is the phase covered by one sample.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Keeps the fraction in [0, 1), for negative input too: 1.25 gives 0.25 and -0.25 gives 0.75.
double Wrap(double phase) { return phase - std::floor(phase); }

// One layer's settings for one variation, with pitch and stretch applied.
struct Voice {
    Wave wave;
    double freq, slideTo, slideTime, vibratoRate, vibratoDepth, tremoloRate, tremoloDepth, duty;
    double attack, sustain, decay, delay, repeat, gain, lowpassCoeff;

    Voice(const Layer& l, int v, double pitch, double stretch) {
        wave = l.wave;
        freq = l.freq.At(v) * pitch;
        // Without a slide the target equals the start, so the ratio taken in Sound is 1 and the
        // frequency stays put.
        slideTo = l.slide.At(v) > 0.0 ? l.slide.At(v) * pitch : freq;
        attack = l.attack.At(v) * stretch;
        sustain = l.sustain.At(v) * stretch;
        decay = l.decay.At(v) * stretch;
        // Needs the three envelope times above already stretched, since their sum is the default.
        slideTime = l.slideTime.At(v) > 0.0 ? l.slideTime.At(v) * stretch : attack + sustain + decay;
        vibratoRate = l.vibratoRate.At(v);
        vibratoDepth = l.vibratoDepth.At(v);
        tremoloRate = l.tremoloRate.At(v);
        tremoloDepth = l.tremoloDepth.At(v);
        duty = l.duty.At(v);
        delay = l.delay.At(v) * stretch;
        repeat = l.repeat.At(v) * stretch;
        gain = l.gain.At(v);
        const double cutoff = l.lowpass.At(v) * pitch;
        // Share of the remaining distance a filter stage covers per sample: a 1000 Hz cutoff gives
        // about 0.133. The cutoff moves with pitch, so a transposed layer keeps its tone colour. 0
        // switches the filter off.
        lowpassCoeff = cutoff > 0.0 ? 1.0 - std::exp(-kTwoPi * cutoff / Synthesizer::kSampleRate) : 0.0;
    }
    double Length() const { return attack + sustain + decay; }
};

// Adds one sounding of a voice, starting at sample `first`, into mix.
void Sound(const Voice& voice, std::size_t first, Noise& noise, std::vector<double>& mix) {
    const double rate = Synthesizer::kSampleRate;
    const std::size_t count = static_cast<std::size_t>(std::ceil(voice.Length() * rate));
    // A sounding that runs over the end of the mix is cut there; one that starts at or after the
    // end adds nothing.
    const std::size_t last = std::min(mix.size(), first + count);
    // Sliding by ratio makes equal times cover equal musical intervals: from 440 to 880 Hz, the
    // halfway point is about 622 Hz, not 660.
    const double slideRatio = std::log(voice.slideTo / voice.freq);
    double phase = 0.0;
    // Each sounding draws at least once from the layer's shared generator, so repeated noise hits
    // differ from each other.
    double held = noise.Next();
    double low1 = 0.0, low2 = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double t = double(i - first) / rate;
        double f = voice.freq * std::exp(slideRatio * std::min(t / voice.slideTime, 1.0));
        if (voice.vibratoDepth > 0.0)
            f *= std::exp2(voice.vibratoDepth / 12.0 * std::sin(kTwoPi * voice.vibratoRate * t));
        // With a step of at most 1, the single subtraction below is enough to bring phase back
        // into [0, 1).
        const double step = std::min(f / rate, 1.0);

        double x = 0.0;
        switch (voice.wave) {
            case Wave::Sine:
                x = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle:
                // Starts at 0 and rises, like the sine.
                x = 4.0 * std::abs(Wrap(phase + 0.75) - 0.5) - 1.0;
                break;
            case Wave::Square:
                // The first correction smooths the rise at phase 0, the second the fall at phase
                // duty. The last term removes the constant offset an uneven duty brings: at 0.25
                // the mean is -0.5, so the levels become 1.5 and -0.5.
                x = (phase < voice.duty ? 1.0 : -1.0) + PolyBlep(phase, step) -
                    PolyBlep(Wrap(phase + 1.0 - voice.duty), step) - (2.0 * voice.duty - 1.0);
                break;
            case Wave::Saw: {
                // The half-period shift makes the saw start at 0 and puts its jump in mid-period.
                const double p = Wrap(phase + 0.5);
                x = 2.0 * p - 1.0 - PolyBlep(p, step);
                break;
            }
            case Wave::Noise:
                x = held;
                break;
        }
        phase += step;
        // Noise changes only when a period ends: at 11025 Hz the step is 0.25, so each value is
        // held for four samples.
        if (phase >= 1.0) {
            phase -= 1.0;
            if (voice.wave == Wave::Noise) held = noise.Next();
        }
        if (voice.lowpassCoeff > 0.0) {
            // Two equal stages in a row cut the highs more steeply than one. The envelope is
            // applied afterwards, so the filter doesn't blur the attack.
            low1 += voice.lowpassCoeff * (x - low1);
            low2 += voice.lowpassCoeff * (low1 - low2);
            x = low2;
        }
        double level = Synthesizer::Envelope(voice.attack, voice.sustain, voice.decay, t) * voice.gain;
        // The factor starts at 1 and dips to 1 - depth in mid-cycle: a depth of 0.4 swings between
        // 1 and 0.6.
        if (voice.tremoloDepth > 0.0)
            level *= 1.0 - voice.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * voice.tremoloRate * t));
        mix[i] += x * level;
    }
}

}  // namespace

// Each phase is tested before its division, so a zero attack or decay is skipped without dividing
// by zero. With attack 0.01, sustain 0.02 and decay 0.1, t = 0.08 lies 0.05 into the decay: half
// is left, squared to 0.25.
double Synthesizer::Envelope(double attack, double sustain, double decay, double t) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < sustain) return 1.0;
    t -= sustain;
    if (t >= decay) return 0.0;
    const double left = 1.0 - t / decay;
    return left * left;
}

std::vector<float> Synthesizer::Render(const SoundDefinition& sound, int variant) {
    const double pitch = sound.pitch.At(variant);
    const double stretch = sound.stretch.At(variant);
    std::vector<Voice> voices;
    double length = sound.length.At(variant) * stretch;
    for (const Layer& layer : sound.layers) voices.emplace_back(layer, variant, pitch, stretch);
    // Voice times are already stretched, so this length isn't stretched again. Repeats don't
    // extend it; only the first sounding of each layer counts.
    if (length <= 0.0)
        for (const Voice& v : voices) length = std::max(length, v.delay + v.Length());

    const std::size_t n = static_cast<std::size_t>(std::llround(length * kSampleRate));
    double fadeSeconds = sound.crossfade.At(variant) * stretch;
    // A loop of 1 s blends over 0.25 s, one of 4 s over 0.5 s. The cap of n / 2 below also holds
    // for a crossfade set in the definition.
    if (fadeSeconds <= 0.0) fadeSeconds = std::min(0.5, length / 4.0);
    const std::size_t fade =
        sound.loop ? std::min(n / 2, static_cast<std::size_t>(fadeSeconds * kSampleRate)) : 0;

    // A loop renders past its end by the crossfade, then folds that tail over its start.
    std::vector<double> mix(n + fade, 0.0);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const Voice& v = voices[i];
        // Seed, variation and layer position sit in separate bit ranges, so layers and variations
        // get their own noise. Reordering layers changes their noise; appending one leaves the
        // earlier layers as they were.
        Noise noise{(std::uint64_t(sound.seed) << 32) ^ (std::uint64_t(variant) << 16) ^
                    std::uint64_t(i + 1)};
        for (double start = v.delay; start < double(mix.size()) / kSampleRate; start += v.repeat) {
            Sound(v, static_cast<std::size_t>(std::llround(start * kSampleRate)), noise, mix);
            // Without a repeat time, start would never advance and the loop would not end.
            if (v.repeat <= 0.0) break;
        }
    }

    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(mix[i]);
    if (sound.loop) {
        // Equal-power blend: the start becomes the tail that follows the end, so the last
        // sample runs on into the first as it did in the rendering.
        for (std::size_t i = 0; i < fade; ++i) {
            // At i = 0 the weights are 0 and 1, so out[0] is mix[n], the sample rendered right
            // after mix[n - 1]. The squared weights always sum to 1, which keeps the loudness
            // steady across the blend.
            const double w = (double(i) / double(fade)) * std::numbers::pi / 2.0;
            out[i] = static_cast<float>(mix[i] * std::sin(w) + mix[n + i] * std::cos(w));
        }
    } else {
        // At 44100 Hz this is 88 samples at each end, fewer in a very short clip so the two ramps
        // never overlap.
        const std::size_t edge = std::min(n / 2, static_cast<std::size_t>(kEdgeFade * kSampleRate));
        for (std::size_t i = 0; i < edge; ++i) {
            const float w = float(i) / float(edge);
            out[i] *= w;
            out[n - 1 - i] *= w;
        }
    }

    float loudest = 0.0f;
    for (const float x : out) loudest = std::max(loudest, std::abs(x));
    if (!(loudest > 1e-6f)) {
        throw DefinitionError(sound.file, 0, "gain",
                              sound.variants ? "variation " + std::to_string(variant + 1) + " is silent"
                                             : std::string("the sound is silent"));
    }
    // Each variation is scaled by its own loudest sample, so layer gains set only the balance
    // between layers, not the final level.
    const float scale = static_cast<float>(sound.peak.At(variant)) / loudest;
    for (float& x : out) x *= scale;
    return out;
}

std::vector<std::int16_t> Synthesizer::RenderPcm(const SoundDefinition& sound, int variant) {
    const std::vector<float> samples = Render(sound, variant);
    std::vector<std::int16_t> pcm(samples.size());
    // Scaling by 32767 keeps both signs symmetric: -1 becomes -32767. The clamp keeps the rounded
    // value within 16 bits.
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

}  // namespace sfx

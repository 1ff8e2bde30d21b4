#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/tools/sfx/LoopSeam.h"
#include "tools/sfxc/DefinitionReader.h"
#include "tools/sfxc/Synthesizer.h"

namespace {

using sfx::Synthesizer;

sfx::SoundDefinition Define(const std::string& text) {
    return sfx::DefinitionReader::Parse(text, "fixture.sfx");
}

// Rising zero crossings between two times, per second.
double CrossingRate(const std::vector<float>& x, double from, double to) {
    const auto a = static_cast<std::size_t>(from * Synthesizer::kSampleRate);
    const auto b = static_cast<std::size_t>(to * Synthesizer::kSampleRate);
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i) crossings += (x[i - 1] < 0.0f && x[i] >= 0.0f);
    return crossings / (to - from);
}

float Loudest(const std::vector<float>& x, double from, double to) {
    float m = 0.0f;
    for (auto i = static_cast<std::size_t>(from * Synthesizer::kSampleRate);
         i < static_cast<std::size_t>(to * Synthesizer::kSampleRate); ++i)
        m = std::max(m, std::abs(x[i]));
    return m;
}

}  // namespace

TEST(Synthesizer, EveryWaveSoundsAtItsFrequencyTimesThePitch) {
    struct Case {
        const char* wave;
        double freq;
        double pitch;
    };
    for (const Case& c : {Case{"sine", 441, 1}, Case{"triangle", 441, 1}, Case{"square", 441, 1},
                          Case{"saw", 441, 1}, Case{"sine", 300, 2}, Case{"square", 1000, 0.5}}) {
        SCOPED_TRACE(std::string(c.wave) + " " + std::to_string(c.freq));
        const auto sound = Define("pitch " + std::to_string(c.pitch) + "\n[layer]\nwave " + c.wave +
                                  "\nfreq " + std::to_string(c.freq) + "\nattack 0\nsustain 1\ndecay 0.01\n");
        const std::vector<float> x = Synthesizer::Render(sound, 0);
        EXPECT_EQ(x.size(), std::size_t(Synthesizer::kSampleRate * 1.01 + 0.5));
        EXPECT_NEAR(CrossingRate(x, 0.0, 1.0), c.freq * c.pitch, 1.5);
    }
}

TEST(Synthesizer, SlideAndVibratoMoveThePitch) {
    // An exponential slide from 200 to 800 Hz: a quarter of the way up it sounds at 283 Hz.
    const auto slide = Define("[layer]\nwave sine\nfreq 200\nslide 800\nattack 0\nsustain 1\ndecay 0\n");
    const std::vector<float> s = Synthesizer::Render(slide, 0);
    EXPECT_NEAR(CrossingRate(s, 0.2, 0.3), 200 * std::pow(4.0, 0.25), 15);
    EXPECT_NEAR(CrossingRate(s, 0.9, 1.0), 200 * std::pow(4.0, 0.95), 25);
    // Vibrato of an octave at 1 Hz: a quarter period in the pitch is doubled, at three quarters halved.
    const auto vibrato = Define(
        "[layer]\nwave sine\nfreq 400\nvibrato_rate 1\nvibrato_depth 12\nattack 0\nsustain 1\ndecay 0\n");
    const std::vector<float> v = Synthesizer::Render(vibrato, 0);
    EXPECT_NEAR(CrossingRate(v, 0.22, 0.28), 800, 40);
    EXPECT_NEAR(CrossingRate(v, 0.72, 0.78), 200, 40);
}

TEST(Synthesizer, EnvelopeRisesHoldsAndEasesOut) {
    struct Case {
        double t, level;
    };
    for (const Case& c : {Case{-0.1, 0}, Case{0, 0}, Case{0.05, 0.5}, Case{0.1, 1}, Case{0.25, 1},
                          Case{0.5, 0.25}, Case{0.7, 0}, Case{2, 0}}) {
        EXPECT_NEAR(Synthesizer::Envelope(0.1, 0.2, 0.4, c.t), c.level, 1e-9) << "t " << c.t;
    }
    // The rendered layer follows it: half way up the attack it is half as loud as in the sustain,
    // silent before its delay and after its decay.
    const auto sound =
        Define("length 1\n[layer]\nwave square\nfreq 200\ndelay 0.1\nattack 0.1\nsustain 0.2\ndecay 0.4\n");
    const std::vector<float> x = Synthesizer::Render(sound, 0);
    const float full = Loudest(x, 0.25, 0.35);
    EXPECT_FLOAT_EQ(full, 0.6f);  // the default peak
    EXPECT_EQ(Loudest(x, 0.0, 0.1), 0.0f);
    EXPECT_NEAR(Loudest(x, 0.14, 0.15) / full, 0.5, 0.06);
    EXPECT_NEAR(Loudest(x, 0.6, 0.61) / full, 0.25, 0.05);
    EXPECT_LT(Loudest(x, 0.8, 1.0), 1e-6f);
}

TEST(Synthesizer, LowPassTakesTheHighPartOutOfAMix) {
    const std::string layers =
        "[layer]\nwave sine\nfreq 200\nattack 0\nsustain 1\ndecay 0\nLP\n"
        "[layer]\nwave sine\nfreq 5000\nattack 0\nsustain 1\ndecay 0\nLP\n";
    auto with = [&](const std::string& lowpass) {
        std::string text = layers;
        for (std::size_t at; (at = text.find("LP")) != std::string::npos;) text.replace(at, 2, lowpass);
        return Synthesizer::Render(Define(text), 0);
    };
    // Two equal layers: the high one crosses zero for both; filtered, only the low one is left.
    EXPECT_GT(CrossingRate(with(""), 0.1, 0.9), 4000);
    EXPECT_NEAR(CrossingRate(with("lowpass 300"), 0.1, 0.9), 200, 2);
}

TEST(Synthesizer, NoiseIsTheSameForASeedAndHeldAtItsRate) {
    const std::string layer = "\n[layer]\nwave noise\nfreq 4410\nattack 0\nsustain 1\ndecay 0\n";
    const auto a = Synthesizer::RenderPcm(Define("seed 5" + layer), 0);
    EXPECT_EQ(a, Synthesizer::RenderPcm(Define("seed 5" + layer), 0));
    EXPECT_NE(a, Synthesizer::RenderPcm(Define("seed 6" + layer), 0));
    // A new value every tenth sample (counted inside, away from the fades at the ends).
    int changes = 0;
    for (std::size_t i = 4410; i < a.size() - 4410; ++i) changes += a[i] != a[i - 1];
    EXPECT_NEAR(changes, 3528, 30);
}

TEST(Synthesizer, VariationsTakeTheirOwnValues) {
    const auto sound = Define(
        "variants 3\npitch 1 2 1\nstretch 1 1 0.5\n"
        "[layer]\nwave sine\nfreq 300\nattack 0\nsustain 0.4\ndecay 0\ngain 1 1 0\n"
        "[layer]\nwave sine\nfreq 300\nattack 0\nsustain 0.4\ndecay 0\ngain 0 0 1\n");
    const auto first = Synthesizer::Render(sound, 0);
    EXPECT_NEAR(CrossingRate(first, 0.0, 0.4), 300, 3);
    EXPECT_NEAR(CrossingRate(Synthesizer::Render(sound, 1), 0.0, 0.4), 600, 3);
    // The third has half the length and sounds through its other layer alike.
    const auto third = Synthesizer::Render(sound, 2);
    ASSERT_EQ(third.size() * 2, first.size());
    EXPECT_NEAR(CrossingRate(third, 0.0, 0.2), 300, 6);
}

TEST(Synthesizer, OneShotsStartAndEndSilentAtTheirPeak) {
    // Even a layer that starts at full level is faded in over a few samples, so it never clicks.
    const auto x = Synthesizer::RenderPcm(
        Define("peak 0.5\n[layer]\nwave square\nfreq 300\nattack 0\nsustain 0.2\ndecay 0\n"), 0);
    EXPECT_EQ(x.front(), 0);
    EXPECT_EQ(x.back(), 0);
    int loudest = 0;
    for (const auto s : x) loudest = std::max(loudest, std::abs(int(s)));
    EXPECT_EQ(loudest, std::lround(0.5 * 32767));
}

TEST(Synthesizer, LoopsJoinTheirEndToTheirStart) {
    // 100.5 periods of a tone in a second: cut there it steps from the top back to zero.
    std::vector<int> cut(Synthesizer::kSampleRate);
    for (std::size_t i = 0; i < cut.size(); ++i)
        cut[i] =
            int(std::lround(20000 * std::sin(2 * std::numbers::pi * 100.5 * double(i) / double(cut.size()))));
    EXPECT_FALSE(sfxtest::MeasureLoopSeam(cut).Seamless());

    // The same tone, and a noise that swells, rendered as loops, join without a step.
    for (const char* layer : {"wave sine\nfreq 100.5\n",
                              "wave noise\nfreq 44100\nlowpass 800\ntremolo_rate 0.7\ntremolo_depth 0.8\n"}) {
        SCOPED_TRACE(layer);
        const auto x = Synthesizer::RenderPcm(
            Define(std::string("loop yes\nlength 1\n[layer]\n") + layer + "attack 0\nsustain 2\ndecay 0\n"),
            0);
        ASSERT_EQ(x.size(), std::size_t(Synthesizer::kSampleRate));
        const sfxtest::LoopSeam seam = sfxtest::MeasureLoopSeam(x);
        EXPECT_TRUE(seam.Seamless()) << "step " << seam.joinStep << " of " << seam.largestStep << ", bend "
                                     << seam.joinBend << " of " << seam.largestBend;
    }
}

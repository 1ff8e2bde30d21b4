/*
 * Feeds definition texts straight to the parser, with no files on disk, and checks the values it
 * yields and the errors it raises. A good text must fill the sound and its layers, defaults
 * included; a bad one must throw an error carrying the path, line, field and reason. The last test
 * goes on to the synthesizer, since a silent variation comes to light only when it is rendered.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/sfxc/DefinitionError.h"
#include "tools/sfxc/DefinitionReader.h"
#include "tools/sfxc/Synthesizer.h"

namespace {

constexpr const char* kLayer = "[layer]\nwave sine\n";

}  // namespace

TEST(DefinitionReader, ReadsTheSoundAndItsLayers) {
    const sfx::SoundDefinition d = sfx::DefinitionReader::Parse(
        "# a comment line\n"
        "variants 2   # and one after a field\n"
        "loop no\nseed 9\npitch 1 1.5\n"
        "\n[layer]\nwave noise\nfreq 8000\nlowpass 900 1200\n"
        "[layer]\nwave square\nduty 0.25\nfreq 220\nslide 110\nattack 0.01\n",
        "content/Audio/coinSounds.sfx");
    EXPECT_EQ(d.name, "coinSounds");
    EXPECT_EQ(d.variants, 2);
    EXPECT_EQ(d.ClipCount(), 2);
    EXPECT_FALSE(d.loop);
    EXPECT_EQ(d.seed, 9u);
    // Variations count from zero here, so At(1) is the second value.
    EXPECT_DOUBLE_EQ(d.pitch.At(1), 1.5);
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[0].line, 7);
    EXPECT_EQ(d.layers[0].wave, sfx::Wave::Noise);
    EXPECT_DOUBLE_EQ(d.layers[0].lowpass.At(0), 900);
    EXPECT_DOUBLE_EQ(d.layers[0].lowpass.At(1), 1200);
    EXPECT_DOUBLE_EQ(d.layers[1].duty.At(1), 0.25);  // one value serves every variation
    EXPECT_DOUBLE_EQ(d.layers[1].slide.At(0), 110);
    EXPECT_DOUBLE_EQ(d.layers[1].decay.At(0), 0.1);  // left out: the default
}

TEST(DefinitionReader, ABadDefinitionNamesFileLineAndField) {
    struct Case {
        std::string text;
        int line;
        // Empty when the fault belongs to no single field, such as an unknown section or a sound
        // without layers.
        std::string field;
        std::string reason;  // a part of the message
    };
    const std::string layer = kLayer;
    const Case cases[] = {
        {"peak 0.5\n" + layer + "wobble 3\n", 4, "wobble", "not a field of a layer"},
        {"tempo 3\n" + layer, 1, "tempo", "not a field of a sound"},
        {layer + "freq abc\n", 3, "freq", "'abc' is not a number"},
        {layer + "attack nan\n", 3, "attack", "not a number"},
        {"peak 1.5\n" + layer, 1, "peak", "out of range"},
        {layer + "duty 0\n", 3, "duty", "out of range"},
        {layer + "decay -1\n", 3, "decay", "out of range"},
        {"variants 3\n" + layer + "gain 1 0.5\n", 4, "gain", "one per variation (3), not 2"},
        {layer + "gain 1 0.5\n", 3, "gain", "needs 'variants'"},
        {"variants 30\n" + layer, 1, "variants", "from 1 to 16"},
        {"variants 2.5\n" + layer, 1, "variants", "whole number"},
        {"\n[layer]\nfreq 440\n", 2, "wave", "missing"},
        {"[layer]\nwave piano\n", 2, "wave", "sine, triangle, square, saw, noise"},
        {layer + "freq 880\nfreq 440\n", 4, "freq", "given twice"},
        {layer + "freq\n", 3, "freq", "no value"},
        {"[voice]\nwave sine\n", 1, "", "not a section"},
        {"loop maybe\n" + layer, 1, "loop", "'yes' or 'no'"},
        {"peak 0.5\n\n", 2, "", "no [layer]"},
        {"loop yes\n" + layer + "sustain 1\n", 1, "length", "a loop needs its length"},
        {layer + "repeat 0.5\n", 3, "repeat", "needs the sound's length"},
        {"length 1\n" + layer + "repeat 0.001\n", 4, "repeat", "at least 0.005"},
        {layer + "attack 0\ndecay 0\n", 4, "decay", "never sounds"},
        {layer + "freq 19000\n", 3, "freq", "too high"},
        {"pitch 4\n" + layer + "freq 5000\n", 4, "freq", "too high"},
        {"length 61\n" + layer, 1, "length", "out of range"},
        {"stretch 8\n" + layer + "sustain 10\n", 1, "length", "at most 60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            sfx::DefinitionReader::Parse(c.text, "content/Audio/denySounds.sfx");
            ADD_FAILURE() << "accepted";
        } catch (const sfx::DefinitionError& e) {
            EXPECT_EQ(e.file(), "content/Audio/denySounds.sfx");
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.field(), c.field);
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("content/Audio/denySounds.sfx:" + std::to_string(c.line) + ": ", 0), 0u)
                << what;
            // With no field to name, the search would look for a pair of empty quotes, so it is
            // skipped.
            if (!c.field.empty()) {
                EXPECT_NE(what.find("field '" + c.field + "'"), std::string::npos) << what;
            }
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
}

TEST(DefinitionReader, ClipNamesArePlainAndASilentSoundIsAnError) {
    try {
        sfx::DefinitionReader::Parse(kLayer, "content/Audio/coin sounds.sfx");
        ADD_FAILURE() << "accepted";
    } catch (const sfx::DefinitionError& e) {
        EXPECT_NE(std::string(e.what()).find("'coin sounds' may hold only"), std::string::npos) << e.what();
    }
    // The second gain value is 0, so the text parses and variation 0 renders, but variation 1 has
    // nothing to play.
    const auto muted = sfx::DefinitionReader::Parse("variants 2\n" + std::string(kLayer) + "gain 1 0\n",
                                                    "content/Audio/blips.sfx");
    EXPECT_NO_THROW(sfx::Synthesizer::Render(muted, 0));
    try {
        sfx::Synthesizer::Render(muted, 1);
        ADD_FAILURE() << "rendered";
    } catch (const sfx::DefinitionError& e) {
        EXPECT_EQ(e.field(), "gain");
        // The message counts variations from one, so index 1 reads as variation 2. It carries no
        // line number, unlike the parser's errors.
        EXPECT_EQ(std::string(e.what()), "content/Audio/blips.sfx: field 'gain': variation 2 is silent");
    }
}

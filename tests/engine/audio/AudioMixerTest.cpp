/*
 * Checks the mixer's decibel bookkeeping: named parameters are written with SetFloat, clamped to
 * -80 to 20 dB, read back with GetFloat and reported to a listener. Groups form a chain up to
 * Master, and a group's gain comes from the sum of decibels along that chain. Each test builds its
 * own AudioMixer, so no levels carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"

using namespace engine;

TEST(AudioMixer, HasTheFourExposedParametersUnderMaster) {
    AudioMixer mixer;
    for (const char* name : {"Master", "Music", "SFX", "Weather"}) {
        // Starts away from 0 so that the expected 0 must have been written by GetFloat.
        float db = 1.0f;
        EXPECT_TRUE(mixer.GetFloat(name, db)) << name;
        EXPECT_EQ(db, 0.0f);
        ASSERT_NE(mixer.FindGroup(name), nullptr);
    }
    EXPECT_EQ(mixer.FindGroup("Master")->parent(), nullptr);
    EXPECT_EQ(mixer.FindGroup("SFX")->parent(), &mixer.master());
    EXPECT_EQ(&mixer.sfx().audioMixer(), &mixer);
    // An unknown name must return false and leave the output variable alone, so callers can preset
    // a fallback.
    float untouched = 7.0f;
    EXPECT_FALSE(mixer.GetFloat("Voices", untouched));
    EXPECT_EQ(untouched, 7.0f);
    EXPECT_FALSE(mixer.SetFloat("Voices", 0.0f));
}

TEST(AudioMixer, StoresDecibelsClampedWithMinusInfinityAsTheFloor) {
    AudioMixer mixer;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float written;
        float stored;
    } cases[] = {
        {20.0f * std::log10(0.0f), -80.0f},  // a slider at zero
        {-inf, -80.0f},
        {std::numeric_limits<float>::quiet_NaN(), -80.0f},
        {-200.0f, -80.0f},
        {-6.0f, -6.0f},
        {35.0f, 20.0f},
        {inf, 20.0f},
    };
    // Clamped writes still return true; false is for unknown names. NaN goes to the floor, so it
    // never reaches a gain.
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer.SetFloat("Music", c.written));
        float db = 0.0f;
        ASSERT_TRUE(mixer.GetFloat("Music", db));
        EXPECT_FALSE(std::isnan(db));
        EXPECT_EQ(db, c.stored) << c.written;
    }
}

TEST(AudioMixer, DecibelsToLinear) {
    EXPECT_FLOAT_EQ(AudioMixer::DbToLinear(0.0f), 1.0f);
    EXPECT_NEAR(AudioMixer::DbToLinear(-20.0f), 0.1f, 1e-6f);
    EXPECT_NEAR(AudioMixer::DbToLinear(20.0f), 10.0f, 1e-5f);
    // The formula 10^(dB/20) would give 0.0001 here; the floor is made an exact 0 so that a muted
    // group is truly silent.
    EXPECT_EQ(AudioMixer::DbToLinear(-80.0f), 0.0f);
    EXPECT_EQ(AudioMixer::DbToLinear(-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(AudioMixer::DbToLinear(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(AudioMixer::LinearToDb(0.0f), -80.0f);
    EXPECT_NEAR(AudioMixer::LinearToDb(0.5f), -6.0206f, 1e-4f);
    EXPECT_EQ(AudioMixer::LinearToDb(-1.0f), -80.0f);
}

TEST(AudioMixer, GroupGainSumsTheChainAndTheFloorSilences) {
    AudioMixer mixer;
    mixer.SetFloat("Master", -6.0f);
    mixer.SetFloat("SFX", -14.0f);
    EXPECT_FLOAT_EQ(mixer.sfx().ChainDb(), -20.0f);
    EXPECT_NEAR(mixer.sfx().ChainGain(), 0.1f, 1e-6f);
    EXPECT_NEAR(mixer.music().ChainGain(), std::pow(10.0f, -6.0f / 20.0f), 1e-6f);
    // One silent group silences what is under it, whatever the others add.
    mixer.SetFloat("Master", -80.0f);
    mixer.SetFloat("SFX", 20.0f);
    // The sum is -60 dB, a gain of 0.001, so the zero has to come from Master being at the floor
    // itself.
    EXPECT_EQ(mixer.sfx().ChainGain(), 0.0f);
    mixer.SetFloat("Master", -50.0f);
    mixer.SetFloat("SFX", -40.0f);
    // Neither group is at the floor, but their sum of -90 dB is below it.
    EXPECT_EQ(mixer.sfx().ChainGain(), 0.0f);
}

TEST(AudioMixer, ReportsEveryWriteWithTheStoredValue) {
    AudioMixer mixer;
    std::vector<std::pair<std::string, float>> writes;
    mixer.SetWriteListener(
        [&](const AudioMixer&, const std::string& p, float v) { writes.emplace_back(p, v); });
    mixer.SetFloat("SFX", -std::numeric_limits<float>::infinity());
    mixer.SetFloat("Nope", 1.0f);
    mixer.SetFloat("Master", 3.0f);
    // Three writes, two reports: the unknown name is rejected without notice.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (std::pair<std::string, float>{"SFX", -80.0f}));
    EXPECT_EQ(writes[1], (std::pair<std::string, float>{"Master", 3.0f}));
}

// The focus mute: a bus set to go quiet in the background fades to silence over a second.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Input.h"
#include "game/world/AudioManager.h"
#include "tests/game/TinyFarm.h"

namespace {

float Db(const char* group) {
    float dB = 0.0f;
    EXPECT_TRUE(engine::AudioSystem::Current().mixer().GetFloat(group, dB)) << group;
    return dB;
}

}  // namespace

TEST(SettingsFocusMute, AMutedBusFallsToSilenceOnThe61stFrameInTheBackground) {
    TinyFarm farm;
    Manager& m = farm.manager();
    AudioManager& audio = *Manager::audioManager.Get();
    farm.Step(2);
    audio.musicVol = 0.5f;
    audio.sfxVol = 0.5f;
    audio.m_fadeDone = audio.s_fadeDone = true;
    audio.w_fadeDone = false;
    m.muteMusicOnUnfocus = true;   // muted in the background
    m.muteSFXOnUnfocus = false;    // never touched here
    m.muteWeatherOnUnfocus = true; // its fade still runs: left to the fade
    m.ChangeSFXVol(0.25f);
    farm.Step();
    EXPECT_NEAR(Db("Music"), -6.0206f, 1e-3f) << "focused, the bus holds its level";

    engine::Input::QueueFocus(false);
    farm.Step(60);
    EXPECT_GT(Db("Music"), -80.0f + 1e-3f) << "60 frames of 1/60 s are just short of the second";
    farm.Step();
    EXPECT_NEAR(Db("Music"), -80.0f, 1e-3f);
    EXPECT_NEAR(Db("SFX"), 20.0f * std::log10(0.25f), 1e-3f);
    EXPECT_GT(Db("Weather"), -79.0f) << "the running fade, not the mute, moves the weather bus";

    engine::Input::QueueFocus(true);
    farm.Step(61);
    EXPECT_NEAR(Db("Music"), -6.0206f, 1e-3f) << "back in focus, the level returns";
}

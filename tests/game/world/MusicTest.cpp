// The long sounds: the song pick, its groups and fall-backs, the queue, the loop swaps and the
// start-up fade of the volume groups.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "game/farm/Manager.h"
#include "game/world/AudioManager.h"
#include "tests/game/TinyFarm.h"

namespace {

using W = Manager::WeatherType;
using G = AudioManager::MusicGroup;
using engine::AudioClip;

// Checks the audio manager's long sounds on a tiny farm. StartPlayingSong picks a clip for the
// time of day and weather, records it in the history of its group and puts it in musicQueue; farm
// steps then start it on musicSource once that is silent and waitTime has run out. The rain and
// ambience loops swap on two further sources. SetUp empties the song arrays, queue and history, so
// a test fills in just the clips it needs.
struct MusicFixture : ::testing::Test {
    TinyFarm farm;
    AudioManager& audio = *AudioManager::instance();
    AudioManager::ClipPtr A = AudioClip::Create("A", 1.0f), B = AudioClip::Create("B", 1.0f),
                          C = AudioClip::Create("C", 1.0f);

    void SetUp() override {
        for (const auto& f : AudioManager::SongArrayFields()) (audio.*f.clips).clear();
        audio.musicQueue.clear();
        audio.recentSongsByGroup.clear();
    }
    engine::AudioSource& Music() { return *audio.musicSource; }
    static int Frames(float seconds) { return static_cast<int>(std::lround(seconds * 60.0f)); }
};

}  // namespace

TEST_F(MusicFixture, TheBiasedPickWeighsEachSongByItsRecentPlays) {
    // A song's weight is 1 / (1 + its recent plays): A has two plays, B one and C none.
    audio.recentSongsByGroup[G::Day] = {A, A, B};
    const AudioManager::ClipArray songs{A, B, C};
    // Weights 1/3, 1/2 and 1 of 11/6: A up to 2/11, B up to 5/11, C the remaining 6/11.
    const struct {
        // A roll equal to a running total still belongs to the song ending there; 1e-9 more moves
        // on to the next.
        double r;
        AudioManager::ClipPtr expected;
    } cases[] = {{0.0, A}, {2.0 / 11.0, A}, {2.0 / 11.0 + 1e-9, B}, {5.0 / 11.0, B}, {5.0 / 11.0 + 1e-9, C}, {0.999, C}};
    for (const auto& c : cases) {
        audio.rng.PushScripted(c.r);
        // The cases share one history, so the pick itself must not record a play, or the weights
        // would shift from case to case.
        EXPECT_EQ(audio.PickClipBiased(songs, G::Day), c.expected) << "r = " << c.r;
    }
    // One song: neither the generator nor the history is touched.
    audio.rng.PushScripted(0.75);
    EXPECT_EQ(audio.PickClipBiased({C}, G::Night), C);
    EXPECT_EQ(audio.rng.NextDouble(), 0.75);
    EXPECT_EQ(audio.recentSongsByGroup.count(G::Night), 0u);
}

TEST_F(MusicFixture, EachMomentTakesItsGroupOrItsFallbackAndKeepsTheHistoryOfItsGroup) {
    struct Case {
        bool night;
        W weather;
        AudioManager::ClipArray AudioManager::*filled[2];
        AudioManager::ClipArray AudioManager::*picked;
        // The group follows the moment, not the array that supplied the song: dry thunder by day
        // plays from song_day but is remembered under Day_Thunder.
        G group;
    };
    // Where two arrays are filled, the case shows which wins: rain at night takes song_day_raining
    // over song_night, and dense fog stays with song_day although song_day_fog has a song.
    const Case cases[] = {
        {false, W::Sunny, {&AudioManager::song_day, nullptr}, &AudioManager::song_day, G::Day},
        {false, W::DenseFog, {&AudioManager::song_day, &AudioManager::song_day_fog}, &AudioManager::song_day, G::Day},
        {false, W::Rain, {&AudioManager::song_day_raining, &AudioManager::song_day}, &AudioManager::song_day_raining, G::Day_Rain},
        {false, W::DryThunder, {&AudioManager::song_day, nullptr}, &AudioManager::song_day, G::Day_Thunder},
        {true, W::Cloudy, {&AudioManager::song_night, &AudioManager::song_day}, &AudioManager::song_night, G::Night},
        {true, W::Rain, {&AudioManager::song_day_raining, &AudioManager::song_night}, &AudioManager::song_day_raining, G::Night_Rain},
        {true, W::Rain, {&AudioManager::song_night, nullptr}, &AudioManager::song_night, G::Night_Rain},
        {true, W::WetThunder, {&AudioManager::song_day_thundery, &AudioManager::song_night}, &AudioManager::song_day_thundery,
         G::Night_Thunder},
        {true, W::Sunny, {&AudioManager::song_day, nullptr}, &AudioManager::song_day, G::Night},
    };
    for (const Case& c : cases) {
        SetUp();
        int n = 0;
        for (auto field : c.filled)
            if (field) (audio.*field) = {AudioClip::Create("song" + std::to_string(n++), 1.0f)};
        audio.StartPlayingSong(c.night, c.weather);
        ASSERT_EQ(audio.musicQueue.size(), 1u);
        EXPECT_EQ(audio.musicQueue.front(), (audio.*c.picked).front());
        // Stops the test before back() could read an empty history; count is used because
        // operator[] would create the group.
        ASSERT_EQ(audio.recentSongsByGroup.count(c.group), 1u);
        EXPECT_EQ(audio.recentSongsByGroup[c.group].back(), (audio.*c.picked).front());
    }
    // The history keeps the last three.
    audio.song_day = {A};
    // A lone song skips the weighing but is still recorded, so five plays would make five entries
    // without the trim.
    for (int i = 0; i < 5; ++i) audio.StartPlayingSong(false, W::Sunny);
    EXPECT_EQ(audio.recentSongsByGroup[G::Day].size(), 3u);

    // No song at all: the error, and the queue as it was.
    SetUp();
    audio.musicQueue = {B};
    engine::LogCapture log;
    audio.StartPlayingSong(true, W::Rain);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "!Song Starter Couldn't Find Any Song!"));
    EXPECT_EQ(audio.musicQueue, std::vector<AudioManager::ClipPtr>{B});
}

TEST_F(MusicFixture, TheQueueNeverCutsASongAndWaitsItsGapOnlyInSilence) {
    audio.song_day = {A};
    audio.waitTime = 0.0f;
    audio.StartPlayingSong(false, W::Sunny);
    farm.Step(2);  // silence and no gap left: it starts at the next physics step
    ASSERT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().clip(), A);
    EXPECT_GE(audio.waitTime, 1.9f);
    // The gap is drawn when the song starts and is held until it ends; the timings below build on
    // it.
    const float gap = audio.waitTime;

    // Two requests while A plays: only the second waits, and A plays on.
    audio.song_day = {B};
    audio.StartPlayingSong(false, W::Sunny);
    audio.song_day = {C};
    audio.StartPlayingSong(false, W::Sunny);
    // A new request replaces the waiting song instead of lining up behind it.
    EXPECT_EQ(audio.musicQueue, std::vector<AudioManager::ClipPtr>{C});
    farm.Step(30);
    EXPECT_EQ(Music().clip(), A);
    EXPECT_EQ(audio.waitTime, gap) << "the gap runs only while nothing plays";

    // A ends after its second; C follows after the gap.
    farm.Step(40);
    EXPECT_FALSE(Music().isPlaying());
    // A began within the first two steps and 72 have passed, so about 0.2 s of the gap is gone;
    // this stops about 0.1 s before its end.
    farm.Step(Frames(gap - 0.3f));
    EXPECT_FALSE(Music().isPlaying());
    // Ends about 0.6 s into C, which lasts one second and so is still playing.
    farm.Step(Frames(0.7f));
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().clip(), C);
    EXPECT_TRUE(audio.musicQueue.empty());
}

TEST_F(MusicFixture, TheRainLoopSwapsByTheWeatherAndTheAmbienceKeepsItsOwnSwap) {
    Manager& m = farm.manager();
    engine::AudioSource& rain = *audio.weatherSource;
    const struct {
        W from, to;
        bool rainPlays;  // a second later
    } cases[] = {
        {W::Sunny, W::Rain, true},      {W::Rain, W::WetThunder, true}, {W::Rain, W::Cloudy, true},
        {W::Rain, W::LightFog, true},   {W::Rain, W::Sunny, false},     {W::WetThunder, W::DryThunder, false},
        {W::Cloudy, W::Rain, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from) * 10 + static_cast<int>(c.to));
        m.SetWeather(c.from, true);
        farm.Step(Frames(2.0f));
        const bool wasRain = c.from == W::Rain || c.from == W::WetThunder;
        // Cloudy weather keeps rain that is already playing, so the last case holds only because
        // the one before it ended dry.
        EXPECT_EQ(rain.volume() == 1.0f && rain.clip() == audio.rainSound, wasRain);
        const bool swapBefore = audio.weatherRoutine.IsRunning();
        EXPECT_FALSE(swapBefore);
        m.SetWeather(c.to, true);
        if (wasRain && c.rainPlays) EXPECT_FALSE(audio.weatherRoutine.IsRunning()) << "no fade: the rain plays on";
        farm.Step(Frames(1.5f));
        EXPECT_EQ(rain.volume() > 0.99f && rain.clip() == audio.rainSound, c.rainPlays);
    }
    // Rain to sun fades out in a third of a second.
    m.SetWeather(W::Rain, true);
    farm.Step(Frames(2.0f));
    m.SetWeather(W::Sunny, true);
    farm.Step(Frames(0.2f));
    EXPECT_GT(rain.volume(), 0.0f);
    farm.Step(Frames(0.2f));
    EXPECT_EQ(rain.volume(), 0.0f);

    // Nightfall while the rain fades: both swaps finish.
    m.SetWeather(W::Rain, true);
    farm.Step(Frames(2.0f));
    m.SetWeather(W::Sunny, true);
    // Five steps are about 0.08 s, well inside the fade of a third of a second. If the ambience
    // shared the weather's routine, starting it here would cut the fade and leave the rain half
    // loud.
    farm.Step(5);
    audio.DayNightAmbientSwap(true);
    farm.Step(Frames(2.0f));
    EXPECT_EQ(rain.volume(), 0.0f);
    EXPECT_EQ(audio.sfxAmbientTimeSource->clip(), audio.nighttimeAmbient);
    EXPECT_EQ(audio.sfxAmbientTimeSource->volume(), 1.0f);
}

TEST_F(MusicFixture, TheVolumeGroupsRiseFromSilenceAndAreDoneByTheStepTheTimerReachesFive) {
    audio.masterVol = 1.5f;
    audio.musicVol = 0.5f;
    audio.sfxVol = 0.25f;
    audio.weatherVol = 0.8f;
    // 0.0001 is -80 dB. Zero would have no finite decibel value.
    audio.currentMaster = audio.currentMusic = audio.currentSFX = audio.currentWeather = 0.0001f;
    audio.ma_fadeDone = audio.m_fadeDone = audio.s_fadeDone = audio.w_fadeDone = false;
    audio.timer = 0.0f;
    int doneAt = 0;
    for (int step = 1; step <= 260 && !doneAt; ++step) {
        audio.AudioSliderOverTimeFade();  // in a physics step the frame time reads 0.02
        if (audio.ma_fadeDone && audio.m_fadeDone && audio.s_fadeDone && audio.w_fadeDone) doneAt = step;
    }
    EXPECT_GT(doneAt, 0);
    // 250 steps of 0.02 s make the five seconds; one more allows for rounding in the summed timer.
    EXPECT_LE(doneAt, 251);
    EXPECT_EQ(audio.masterVol, 1.0f) << "a target above 1 is stored back as 1";
    EXPECT_EQ(audio.currentMusic, 0.5f);
    engine::AudioMixer& mixer = engine::AudioSystem::Current().mixer();
    float dB = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("Music", dB));
    // The mixer holds decibels, not the linear volume: 0.5 is about -6.02 dB, 0.25 about -12.04
    // and 1 is 0.
    EXPECT_NEAR(dB, 20.0f * std::log10(0.5f), 1e-4f);
    ASSERT_TRUE(mixer.GetFloat("SFX", dB));
    EXPECT_NEAR(dB, 20.0f * std::log10(0.25f), 1e-4f);
    ASSERT_TRUE(mixer.GetFloat("Master", dB));
    EXPECT_NEAR(dB, 0.0f, 1e-5f);
}

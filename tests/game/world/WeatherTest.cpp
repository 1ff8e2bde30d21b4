// The weather: the flags of each kind, the draws, the watering, the sky and the thunder.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/world/AudioManager.h"
#include "game/world/DayNightHandler.h"
#include "game/world/WeatherFogController.h"
#include "tests/game/TinyFarm.h"

namespace {

using W = Manager::WeatherType;

// Drives a tiny farm's weather by hand: a test sets a kind with SetWeather, pushes time through
// Update_WeatherHandler in chosen steps, then reads the manager's flags, timers and tiles, the sky
// animator, the fog controller and the audio. The farm must stay the first member, since the
// manager and animator references are taken from what its construction sets up. The helpers shape
// the soil and the count of waiting tiles, so that what one step waters can be counted exactly.
// Timers are mostly set just before the step under test, because the table cases share one farm
// and inherit its state.
struct WeatherFixture : ::testing::Test {
    TinyFarm farm;
    Manager& m = farm.manager();
    engine::Animator& anim = *DayNightHandler::instance->anim;

    // Only the given cells are dry soil.
    void DrySoil(std::initializer_list<std::pair<int, int>> cells) {
        // Every existing tile is watered first, so cells left dry by an earlier case cannot take
        // the water; an empty list therefore leaves no dry tile at all.
        for (const auto& tile : m.tileData)
            if (tile) tile->isWatered = true;
        for (const auto& [x, y] : cells) {
            auto tile = m.GetFarmTileAt(x, y);
            tile->isDirt = true;
            tile->locked = false;
            tile->isWatered = false;
        }
    }
    int Watered(std::initializer_list<std::pair<int, int>> cells) {
        int n = 0;
        for (const auto& [x, y] : cells) n += m.GetFarmTileAt(x, y)->isWatered ? 1 : 0;
        return n;
    }
    // Fills the waiting list with fresh tiles that are not cells of the farm. Only their number
    // matters here: it picks the pace of watering, while the cell that gets wet comes from the
    // farm's own soil.
    void Waterable(int n) {
        m.brain_WaterableTiles.clear();
        for (int i = 0; i < n; ++i) m.brain_WaterableTiles.push_back(std::make_shared<Manager::FarmTileData>());
    }
};

}  // namespace

TEST_F(WeatherFixture, EachWeatherSetsItsFlagsTheRainAndItsWarning) {
    const struct {
        W type;
        bool sunny, rainy, cloudy, foggy, thunder, lightFog, denseFog, rain;
        const char* warning;
    } cases[] = {
        {W::Sunny, true, false, false, false, false, false, false, false, "SetWeather() : ITS SUNNY"},
        {W::Cloudy, false, false, true, false, false, false, false, false, "SetWeather() : ITS CLOUDY"},
        {W::LightFog, false, false, false, true, false, true, false, false, "SetWeather() : ITS CLOUDY"},
        {W::DenseFog, false, false, false, true, false, false, true, false, "SetWeather() : ITS CLOUDY"},
        {W::Rain, false, true, true, false, false, false, false, true, "SetWeather() : ITS RAINY"},
        {W::WetThunder, false, true, true, false, true, false, false, true, "SetWeather() : ITS RAINY THUNDER"},
        {W::DryThunder, false, false, true, false, true, false, false, false, "SetWeather() : ITS DRY THUNDER"},
    };
    // The kinds follow one another on the same manager, so each row also proves that the flags of
    // the row before were cleared: after WetThunder, DryThunder must drop rainy and the particles
    // but keep cloudy and thunder.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A new capture for each kind, so a warning logged by an earlier one cannot satisfy this
        // check; both fogs expect the cloudy text although their cloudy flag stays false.
        engine::LogCapture log;
        // A nonzero start shows who resets the timer: Sunny brings it to 0, the other kinds leave
        // the 3.
        m.rainIntensityTimer = 3.0f;
        m.SetWeather(c.type, true);
        EXPECT_EQ(m.currentWeatherType, c.type);
        EXPECT_EQ(m.sunny, c.sunny);
        EXPECT_EQ(m.rainy, c.rainy);
        EXPECT_EQ(m.cloudy, c.cloudy);
        EXPECT_EQ(m.foggy, c.foggy);
        EXPECT_EQ(m.thunder, c.thunder);
        EXPECT_EQ(m.lightFog, c.lightFog);
        EXPECT_EQ(m.denseFog, c.denseFog);
        EXPECT_EQ(m.RainParticles->activeSelf(), c.rain);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
        EXPECT_EQ(m.rainIntensityTimer, c.type == W::Sunny ? 0.0f : 3.0f);
    }
    // None changes only the type; false changes nothing, not even the sound.
    m.SetWeather(W::Rain, true);
    m.SetWeather(W::None, true);
    EXPECT_EQ(m.currentWeatherType, W::None);
    EXPECT_TRUE(m.rainy && m.cloudy && m.RainParticles->activeSelf());
    // Gives the sound routine started by the rain time to end, so that one found running after the
    // refused call could only have been started by it.
    farm.Step(120);
    m.SetWeather(W::Sunny, false);
    EXPECT_EQ(m.currentWeatherType, W::None);
    EXPECT_TRUE(m.rainy);
    EXPECT_FALSE(AudioManager::instance()->weatherRoutine.IsRunning());
}

TEST_F(WeatherFixture, TheFirstDrawComesAfterItsTimeNeverNoneAndAsksForASong) {
    AudioManager& audio = *AudioManager::instance();
    audio.musicQueue.clear();
    m.weatherChangeTimer = 0.0f;
    // The first draw is due at 225 seconds: 224.9 leaves the type at None, and the next 0.1
    // reaches the limit, draws a kind and puts the timer back to 0.
    m.Update_WeatherHandler(224.9f);
    EXPECT_EQ(m.currentWeatherType, W::None);
    m.Update_WeatherHandler(0.1f);
    EXPECT_NE(m.currentWeatherType, W::None);
    EXPECT_EQ(Manager::currentWeather, m.currentWeatherType);
    EXPECT_EQ(audio.musicQueue.size(), 1u);
    EXPECT_EQ(m.weatherChangeTimer, 0.0f);
    int seen[8] = {};
    for (int i = 0; i < 300; ++i) {
        // Setting the timer to the limit and stepping by zero draws at once, which also shows that
        // reaching the limit is enough and it need not be passed.
        m.weatherChangeTimer = m.weatherChangeCheckTimeInSeconds;
        m.Update_WeatherHandler(0.0f);
        ++seen[static_cast<int>(m.currentWeatherType)];
    }
    EXPECT_EQ(seen[static_cast<int>(W::None)], 0);
    // The seven real kinds hold the values 0 to 6, and each must turn up at least once in the 300
    // draws.
    for (int w = 0; w < 7; ++w) EXPECT_GT(seen[w], 0) << w;
}

TEST_F(WeatherFixture, RainAndFogWaterOneDryCellAtTheirPaceFasterWhenManyWait) {
    const struct {
        W type;
        int waterable;
        float min, max;
    } cases[] = {
        {W::Rain, 10, 0.8f, 2.3f},     {W::Rain, 11, 0.15f, 0.4f},   {W::WetThunder, 11, 0.15f, 0.4f},
        {W::LightFog, 10, 8.0f, 14.5f}, {W::LightFog, 11, 6.0f, 9.0f}, {W::DenseFog, 10, 6.5f, 11.0f},
        {W::DenseFog, 11, 4.5f, 7.0f},
    };
    // Ten waiting tiles still give the slow pace and eleven the fast one, so the rows sit on both
    // sides of the change. The trace number joins kind and count, with the count in the last two
    // digits.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 100 + c.waterable);
        DrySoil({{3, 2}, {4, 2}});
        Waterable(c.waterable);
        m.SetWeather(c.type, true);
        m.rainWetTimer = 0.0f;
        // Half a second is reached in two steps of 0.25, values a float holds exactly: the first
        // step waters nothing, the second waters one of the two dry cells, restarts the timer and
        // draws the next interval.
        m.rainWaterTime = 0.5f;
        m.Update_WeatherHandler(0.25f);
        EXPECT_EQ(Watered({{3, 2}, {4, 2}}), 0) << "not yet due";
        m.Update_WeatherHandler(0.25f);
        EXPECT_EQ(Watered({{3, 2}, {4, 2}}), 1);
        EXPECT_GE(m.rainWaterTime, c.min);
        EXPECT_LE(m.rainWaterTime, c.max);
        EXPECT_EQ(m.rainWetTimer, 0.0f);
    }
    // No dry soil: nothing is watered, and the next interval is drawn all the same.
    DrySoil({});
    m.SetWeather(W::Rain, true);
    m.rainWaterTime = 0.0f;
    m.Update_WeatherHandler(0.1f);
    // The interval was set to 0, so a value of at least 0.15 proves a new draw. That is the low
    // end of the fast rain range, and the slow range lies wholly above it.
    EXPECT_GE(m.rainWaterTime, 0.15f);
    // Cloudy and dry thunder water nothing.
    for (const W dry : {W::Cloudy, W::DryThunder, W::Sunny}) {
        DrySoil({{3, 2}});
        m.SetWeather(dry, true);
        // With an interval of 0 and a whole second passing, watering would be due at once, so a
        // cell still dry is owed to the kind of weather and not to the timer.
        m.rainWaterTime = 0.0f;
        m.Update_WeatherHandler(1.0f);
        EXPECT_EQ(Watered({{3, 2}}), 0);
    }
}

TEST_F(WeatherFixture, TheSkyIsWrittenOnlyWhenItMovesAndLandsExactlyOnItsTarget) {
    const struct {
        W type;
        float target;
        float stepsToReach;  // at 0.1 s a step
    } cases[] = {{W::Cloudy, 1.0f, 41}, {W::LightFog, 0.55f, 42}, {W::DenseFog, 0.72f, 17}, {W::Sunny, 0.0f, 66}};
    // The order of the rows matters, as each sky starts where the last one rested: light fog falls
    // from 1 to 0.55 in at most 42 steps, then dense fog climbs from 0.55 to 0.72 in at most 17.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        m.SetWeather(c.type, true);
        int steps = 0;
        // The loop ends early only on exact equality, so a sky that overshot or merely came near
        // its target would run to the cap of 200 and fail the step limit.
        while (m.currentRainIntensity != c.target && steps < 200) {
            m.Update_WeatherHandler(0.1f);
            ++steps;
            EXPECT_EQ(anim.GetFloat("cloudIntensity"), m.currentRainIntensity);
        }
        EXPECT_EQ(anim.GetFloat("cloudIntensity"), c.target);
        EXPECT_LE(steps, c.stepsToReach);
        EXPECT_EQ(m.targetRainIntensity, c.target);
        // A value no sky takes serves as a marker: if the resting sky were written again, the
        // marker would be gone after the next step.
        anim.SetFloat("cloudIntensity", -1.0f);
        m.Update_WeatherHandler(0.1f);
        EXPECT_EQ(anim.GetFloat("cloudIntensity"), -1.0f) << "not written again while it rests";
        anim.SetFloat("cloudIntensity", c.target);
    }
    // Fog thickens to its strength, and clears.
    m.SetWeather(W::DenseFog, true);
    // Four seconds are enough to reach full strength, and the overlay gets a quarter of it,
    // 0.0225. Clearing is given two seconds below.
    for (int i = 0; i < 40; ++i) m.Update_WeatherHandler(0.1f);
    EXPECT_EQ(m.currentFogIntensity, 0.09f);
    EXPECT_EQ(WeatherFogController::instance->fogStrength, 0.09f);
    EXPECT_EQ(WeatherFogController::instance->baseOverlayStrength, 0.09f / 4.0f);
    m.SetWeather(W::Sunny, true);
    for (int i = 0; i < 20; ++i) m.Update_WeatherHandler(0.1f);
    EXPECT_EQ(m.currentFogIntensity, 0.0f);
}

TEST_F(WeatherFixture, ThunderRollsOnTheWeatherSourceEveryFifteenToNinetySeconds) {
    auto backend = std::make_shared<engine::RecordingAudioBackend>();
    engine::AudioSystem::Current().SetBackend(backend);
    farm.Step(320);  // past the start-up fade
    AudioManager& audio = *AudioManager::instance();
    m.SetWeather(W::DryThunder, true);
    // With both timer and interval at 0 the first small step is already due, so the roll does not
    // depend on an interval drawn earlier.
    m.thunderTimer = 0.0f;
    m.thunderSoundTime = 0.0f;
    // Counted after the weather is set, so one-shots played up to then are left out and the step
    // must add exactly one.
    const int before = backend->Count(engine::AudioEventKind::PlayOneShot);
    m.Update_WeatherHandler(0.01f);
    ASSERT_EQ(backend->Count(engine::AudioEventKind::PlayOneShot), before + 1);
    EXPECT_EQ(backend->Last(engine::AudioEventKind::PlayOneShot)->source.Get(), audio.weatherSource.Get());
    EXPECT_GE(m.thunderSoundTime, 15.0f);
    EXPECT_LE(m.thunderSoundTime, 90.0f);
    // Stops half a second short of the drawn interval, at 14.5 seconds for a draw of 15. No second
    // roll shows that the timer restarted with the first.
    m.Update_WeatherHandler(m.thunderSoundTime - 0.5f);
    EXPECT_EQ(backend->Count(engine::AudioEventKind::PlayOneShot), before + 1);
    EXPECT_FALSE(m.RainParticles->activeSelf());
    // The audio system outlives this test's local backend pointer, so the recorder is taken off
    // again before the test ends.
    engine::AudioSystem::Current().SetBackend(nullptr);
}

// The living world played on the tiny farm: rain on a dry field, a night falling, and the wind
// on the thread pool.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/effects/Light2D.h"
#include "engine/math/Quaternion.h"
#include "game/farm/FarmTileData.h"
#include "game/shared/BuildingData.h"
#include "game/world/AudioManager.h"
#include "game/world/DayNightHandler.h"
#include "game/world/LightController.h"
#include "game/world/WindSystemJobSafe.h"
#include "tests/game/world/WindFarm.h"

namespace {

using W = Manager::WeatherType;

constexpr float kDusk = 456.0f;
constexpr float kDawn = 696.0f;
constexpr float kCycle = 720.0f;

// A 3 x 2 field of dry soil; every other cell is wet.
std::vector<std::shared_ptr<Manager::FarmTileData>> DryField(Manager& m) {
    for (const auto& tile : m.tileData)
        if (tile) tile->isWatered = true;
    std::vector<std::shared_ptr<Manager::FarmTileData>> field;
    for (int x = 5; x <= 7; ++x)
        for (int y = 4; y <= 5; ++y) {
            auto tile = m.GetFarmTileAt(x, y);
            tile->isDirt = true;
            tile->locked = false;
            tile->isWatered = false;
            field.push_back(tile);
        }
    return field;
}

int WateredCount(const std::vector<std::shared_ptr<Manager::FarmTileData>>& field) {
    int n = 0;
    for (const auto& t : field) n += t->isWatered ? 1 : 0;
    return n;
}

// Jumps the cycle to a moment shortly before `at` seconds.
void CycleTo(DayNightHandler& dn, float at) { dn.anim->Play("DayNight", 0, at / kCycle); }

// Watches the crops between late frames: what it saw at the end of one frame must still hold at
// the start of the next frame's updates.
class TurnProbe : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> crops;
    std::vector<float> seen;
    int turnedBetweenFrames = 0;
    int ExecutionOrder() const override { return 10000; }
    void OnFrame() override {
        for (std::size_t i = 0; i < crops.size() && i < seen.size(); ++i)
            if (engine::Transform* t = crops[i].Get(); t && t->eulerAngles().z != seen[i]) ++turnedBetweenFrames;
    }
    void OnLateFrame() override {
        seen.clear();
        for (const auto& c : crops) seen.push_back(c ? c->eulerAngles().z : 0.0f);
    }
};

}  // namespace

TEST(LivingWorldScenario, RainWatersADryFieldCellByCellAndSunshineEndsIt) {
    WindFarm w;
    Manager& m = w.m;
    AudioManager& audio = *AudioManager::instance();
    const auto field = DryField(m);
    m.SetWeather(W::Rain, true);
    EXPECT_TRUE(m.rainy);
    EXPECT_TRUE(m.RainParticles->activeSelf());
    std::vector<float> wateredAt;
    for (int frame = 0; frame < 60 * 16 && wateredAt.size() < field.size(); ++frame) {
        const int before = WateredCount(field);
        w.farm.Step();
        for (int i = before; i < WateredCount(field); ++i) wateredAt.push_back(engine::Time::time());
        if (frame == 60 * 4 + 2) EXPECT_EQ(DayNightHandler::instance->anim->GetFloat("cloudIntensity"), 1.0f);
    }
    ASSERT_EQ(wateredAt.size(), field.size()) << "every dry cell is watered";
    for (std::size_t i = 1; i < wateredAt.size(); ++i) {
        EXPECT_GE(wateredAt[i] - wateredAt[i - 1], 0.8f - 0.02f);
        EXPECT_LE(wateredAt[i] - wateredAt[i - 1], 2.3f + 0.02f);
    }
    EXPECT_EQ(audio.weatherSource->clip(), audio.rainSound);
    EXPECT_TRUE(audio.weatherSource->isPlaying());
    EXPECT_EQ(audio.weatherSource->volume(), 1.0f);

    m.SetWeather(W::Sunny, true);
    EXPECT_FALSE(m.rainy);
    EXPECT_FALSE(m.RainParticles->activeSelf());
    w.farm.Step(22);  // a frame's wait, then a third of a second
    EXPECT_EQ(audio.weatherSource->volume(), 0.0f);
}

TEST(LivingWorldScenario, NightFallsLampsLightFirefliesRiseAndDawnPutsThemOut) {
    WindFarm w;
    Manager& m = w.m;
    AudioManager& audio = *AudioManager::instance();
    DayNightHandler& dn = *DayNightHandler::instance;
    engine::LogCapture log;
    // A Lamp Post placed by day stays dark.
    const BuildingData* post = engine::Content::Shared().Find<BuildingData>("Buildings", "Lamp Post");
    ASSERT_NE(post, nullptr);
    auto cell = m.GetFarmTileAt(7, 2);
    cell->locked = false;
    m.FullBuildingPlacement(cell, post, true, true, false, true);
    ASSERT_NE(cell->buildRef.Get(), nullptr);
    LightController& lamp = *cell->buildRef->object().GetComponent<LightController>();
    w.farm.Step(120);
    EXPECT_FALSE(lamp.lighty->enabled());
    const auto field = DryField(m);

    // To dusk.
    CycleTo(dn, kDusk - 1.0f);
    audio.musicQueue.clear();
    w.farm.Step(62);
    ASSERT_TRUE(dn.nightTime);
    const float dusk = engine::Time::time();
    ASSERT_EQ(audio.musicQueue.size(), 1u);
    const auto& night = audio.song_night;
    EXPECT_NE(std::find(night.begin(), night.end(), audio.musicQueue.front()), night.end()) << "a night song";
    float lampLit = -1.0f, firstWater = -1.0f, firstFirefly = -1.0f;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        w.farm.Step();
        const float t = engine::Time::time() - dusk;
        if (lampLit < 0.0f && lamp.turnOn) lampLit = t;
        if (firstWater < 0.0f && WateredCount(field) > 0) firstWater = t;
        if (firstFirefly < 0.0f && !dn.spawnedFireflies.empty()) firstFirefly = t;
    }
    EXPECT_EQ(audio.sfxAmbientTimeSource->clip(), audio.nighttimeAmbient);
    EXPECT_GE(lampLit, 1.0f - 0.05f);
    EXPECT_LE(lampLit, 90.0f / dn.FrameRate() + 0.05f);
    EXPECT_FLOAT_EQ(lamp.lighty->intensity, lamp.intensityBase);
    EXPECT_GE(firstWater, 0.0f);
    EXPECT_LE(firstWater, 7.0f + 0.05f);
    EXPECT_GE(firstFirefly, 4.0f - 0.05f);
    EXPECT_LE(firstFirefly, 6.0f + 0.05f);
    EXPECT_GT(dn.spawnedFireflies.size(), 3u);

    // To dawn: the lamp fades, the fireflies fade away, the day ambience returns.
    CycleTo(dn, kDawn - 0.5f);
    w.farm.Step(32);
    ASSERT_FALSE(dn.nightTime);
    w.farm.Step(60 * 20);
    EXPECT_FALSE(lamp.turnOn);
    EXPECT_FLOAT_EQ(lamp.lighty->intensity, 0.0f);
    for (const DayNightHandler::Firefly& f : dn.spawnedFireflies) EXPECT_FALSE(f.ob->activeSelf());
    EXPECT_EQ(audio.sfxAmbientTimeSource->clip(), audio.daytimeAmbient);
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Error, ""));
}

TEST(LivingWorldScenario, TheWindLeansTheCropsOnThePoolAndFollowsTheirChanges) {
    WindFarm w;
    Manager& m = w.m;
    PlantShakeManager& wind = w.wind;
    wind.synchronous = false;
    const std::vector<PlantDataHolder*> crops = w.Crops();
    ASSERT_EQ(crops.size(), 12u);
    auto& probe = w.farm.scene().CreateObject("Probe").AddComponent<TurnProbe>();
    for (PlantDataHolder* c : crops) probe.crops.emplace_back(c->transform());
    w.farm.Step(120);
    EXPECT_EQ(probe.turnedBetweenFrames, 0) << "crops turn only at a turn's Complete, in the late frame";

    // After a farm turn completes, each crop leans as the job-safe wind says for its place, the
    // turn's time and its lean factor.
    wind.disableCPUDrivenWind = true;  // the turns by hand from here
    if (wind.shakeJobRunning) wind.lastShakeJobHandle.Complete();
    wind.shakeJobRunning = false;
    const float when = 7.25f;
    engine::JobHandle turn = wind.NewSchedule_PlantShake(when, 0.016f);
    // A crop hit meanwhile springs on the main thread; the turn leaves it alone.
    PlantDataHolder& hit = *crops[5];
    const float restBefore = hit.transform().eulerAngles().z;
    m.HitPlant(&hit.transform(), nullptr, false, true, false);
    turn.Complete();
    for (PlantDataHolder* c : crops) {
        if (c == &hit) continue;
        EXPECT_NEAR(WindFarm::ZAngle(c->transform()),
                    WindSystemJobSafe::ThreadSafeGrabWindAtPos(w.CachedPosition(*c), when, c->dataRef->p_shakeAmount, 0.016f),
                    1e-3f);
    }
    w.farm.world().StepFrames(30, 0.02);
    EXPECT_FALSE(hit.shaking);
    EXPECT_NEAR(hit.transform().eulerAngles().z, restBefore, 1e-3f) << "sprang and came to rest";

    // One crop harvested and another planted between turns (the same count): the new one sways.
    auto harvested = crops[0]->dataRef;
    harvested->isHarvestable = true;
    harvested->growthAmount = harvested->cropData->growthTimeInSeconds;
    ASSERT_TRUE(m.HarvestPlant(harvested->tilePos, nullptr, harvested, true));
    w.farm.Step();
    PlantDataHolder& fresh = w.Crop(6, 6);
    EXPECT_EQ(m.allPlants.size(), 12u);
    fresh.transform().SetRotation(engine::Quaternion::identity());
    engine::JobHandle next = wind.NewSchedule_PlantShake(9.5f, 0.016f);
    next.Complete();
    EXPECT_NEAR(WindFarm::ZAngle(fresh.transform()),
                WindSystemJobSafe::ThreadSafeGrabWindAtPos(w.CachedPosition(fresh), 9.5f, fresh.dataRef->p_shakeAmount, 0.016f),
                1e-3f);
    EXPECT_NE(WindFarm::ZAngle(fresh.transform()), 0.0f);
}

// Day and night: lamps coming on one by one, fireflies, night watering and the cycle's checks.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/Light2D.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/ScriptedRandom.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/scene/BuildingCatalogue.h"
#include "game/scene/WorldScene.h"
#include "game/world/DayNightHandler.h"
#include "game/world/LightController.h"
#include "tests/game/TinyFarm.h"

namespace {

// Runs the day and night handler on a tiny farm, stepping frames at 60 a second. The tests call
// StartLights and StopLights or set timers and flags by hand instead of waiting for the cycle,
// then step past the handler's delays and look at lamps, fireflies and soil. Members initialise in
// order, so farm has to come first: m and dn refer to what it sets up. The last test needs no farm
// and calls the scene checks directly.
struct DayNightFixture : ::testing::Test {
    TinyFarm farm;
    Manager& m = farm.manager();
    DayNightHandler& dn = *DayNightHandler::instance;

    LightController& Lamp(engine::Vec3 at = engine::Vec3(3.5f, 3.5f, 0.0f)) {
        engine::SceneObject& ob =
            farm.scene().Instantiate(*BuildingCatalogue::FindTemplate("Lamp Post"), at, engine::Quaternion::identity());
        return *ob.GetComponent<LightController>();
    }
    // The added half rounds to the nearest step: 3.9 s is 234 steps even if the float product
    // lands just below 234.
    void Seconds(float s) { farm.Step(static_cast<int>(s * 60.0f + 0.5f)); }
    // All dirt dry (true) or watered.
    void Soil(bool dry) {
        for (const auto& tile : m.tileData)
            if (tile && tile->isDirt) tile->isWatered = !dry;
    }
};

}  // namespace

TEST_F(DayNightFixture, LampsComeOnOneByOneAtNightAndALampMadeByDayStaysDark) {
    LightController& lamp = Lamp();
    ASSERT_NE(lamp.lighty.Get(), nullptr);
    EXPECT_FLOAT_EQ(lamp.intensityBase, 1.2f);
    Seconds(10.0f);
    EXPECT_FALSE(lamp.lighty->enabled()) << "a lamp made by day stays dark";
    EXPECT_FALSE(lamp.turnOn);

    LightController& fire = Lamp(engine::Vec3(4.5f, 3.5f, 0.0f));
    // Has to be set before StartLights, which decides there which lamps get a delayed start.
    fire.fire = true;
    dn.StartLights();
    EXPECT_TRUE(dn.nightTime);
    EXPECT_TRUE(lamp.IsInvoking("StartLightFlicker"));
    EXPECT_FALSE(fire.IsInvoking("StartLightFlicker")) << "fires ignore the night";
    Seconds(0.95f);
    EXPECT_FALSE(lamp.turnOn) << "not before a second";
    // Takes off the 0.95 s already stepped: at 12 frames a second, 90 frames are 7.5 s, so this
    // waits 6.6 s more.
    Seconds(90.0f / dn.FrameRate() - 0.95f + 0.05f);
    EXPECT_TRUE(lamp.turnOn) << "within 90 frames of the cycle";
    EXPECT_TRUE(lamp.lighty->enabled());
    // The fade: 0.01 every 0.02 s, to the lamp's own intensity.
    Seconds(1.2f / 0.5f + 0.1f);
    // The fade must be over before daybreak below, because StopLights passes over a lamp still
    // fading.
    EXPECT_FALSE(lamp.flickering);
    EXPECT_FLOAT_EQ(lamp.lighty->intensity, 1.2f);

    // Daybreak: the lit lamp goes out after its delay; a lamp still fading is skipped.
    LightController& late = Lamp(engine::Vec3(2.5f, 3.5f, 0.0f));
    // Started directly, without a delay, so that it is mid-fade when StopLights runs with no step
    // in between.
    late.StartLightFlicker();
    dn.StopLights();
    EXPECT_FALSE(dn.nightTime);
    EXPECT_TRUE(lamp.IsInvoking("StopLightFlicker"));
    EXPECT_FALSE(late.IsInvoking("StopLightFlicker")) << "a lamp mid-fade keeps its fade";
    EXPECT_FALSE(fire.IsInvoking("StopLightFlicker"));
    // The longest delay, then the two flickers and the fade down from 1.2 (its 0.02 s steps
    // take two 60 Hz frames each).
    Seconds(70.0f / dn.FrameRate() + 6.0f);
    EXPECT_FALSE(lamp.turnOn);
    EXPECT_FLOAT_EQ(lamp.lighty->intensity, 0.0f);
    EXPECT_TRUE(lamp.lighty->enabled()) << "a switched-off lamp stays enabled at 0";
    // Its stop was not scheduled at daybreak, so this lamp burns on into the day.
    EXPECT_TRUE(late.turnOn);

    // A lamp placed at night lights through CheckLights.
    dn.StartLights();
    Seconds(8.0f + 2.5f);
    LightController& placed = Lamp(engine::Vec3(1.5f, 3.5f, 0.0f));
    // The lamp was placed after StartLights had gone round, so it has no start scheduled until
    // this call.
    dn.CheckLights();
    Seconds(90.0f / dn.FrameRate() + 6.0f);
    EXPECT_TRUE(placed.turnOn);
    EXPECT_FLOAT_EQ(placed.lighty->intensity, 1.2f);
}

TEST_F(DayNightFixture, FirefliesRiseAtNightAreReusedAndFadeByDay) {
    dn.fireflyTime = 5.0f;
    dn.f_Timer = 0.0f;
    dn.StartLights();
    Seconds(3.9f);
    EXPECT_TRUE(dn.spawnedFireflies.empty());
    // 5.1 s in total: past the 5 s interval set above but short of 5.25 s, the earliest a second
    // birth can follow, since the next interval is at least 0.25 s.
    Seconds(1.2f);
    ASSERT_EQ(dn.spawnedFireflies.size(), 1u);
    EXPECT_GE(dn.fireflyTime, 0.25f);
    EXPECT_LE(dn.fireflyTime, 0.85f);
    DayNightHandler::Firefly& first = dn.spawnedFireflies.front();
    ASSERT_NE(first.lightRef.Get(), nullptr);
    // It grows toward its size, light and glow with it, and rises.
    const float y0 = first.tRef->position().y;
    Seconds(0.2f);
    EXPECT_GT(first.tRef->position().y, y0);
    EXPECT_GT(first.lightRef->intensity, 0.01f);

    // One that rose past y 18 goes idle, and the next birth wakes it before making a new one.
    first.tRef->SetPosition(engine::Vec3(3.0f, 17.99f, 0.0f));
    first.moveSpeed = 10.0f;
    farm.Step(1);
    EXPECT_FALSE(first.ob->activeSelf());
    const std::size_t count = dn.spawnedFireflies.size();
    for (DayNightHandler::Firefly& f : dn.spawnedFireflies) f.ob->SetActive(false);
    dn.GrabAFirefly();
    EXPECT_EQ(dn.spawnedFireflies.size(), count);
    EXPECT_TRUE(dn.spawnedFireflies.front().ob->activeSelf());

    // By day only the fireflies whose draw is 0 shrink in a frame.
    dn.StopLights();
    EXPECT_GE(dn.fireflyTime, 0.25f);
    EXPECT_LE(dn.fireflyTime, 0.85f);
    // The front firefly is awake, so this wakes another or makes a second one; the shrink check
    // below needs two.
    dn.GrabAFirefly();
    ASSERT_GE(dn.spawnedFireflies.size(), 2u);
    // Idle fireflies take no draw, so the scripted numbers go to the two woken below.
    for (DayNightHandler::Firefly& f : dn.spawnedFireflies) {
        f.ob->SetActive(false);
    }
    DayNightHandler::Firefly& a = dn.spawnedFireflies[0];
    DayNightHandler::Firefly& b = dn.spawnedFireflies[1];
    for (DayNightHandler::Firefly* f : {&a, &b}) {
        f->ob->SetActive(true);
        f->tRef->SetPosition(engine::Vec3(2.0f, 2.0f, 0.0f));
        f->tRef->SetLocalScale(engine::Vec3(1.0f, 1.0f, 1.0f));
        f->lightRef->intensity = 1.0f;
    }
    engine::ScriptedRandom script(3);
    engine::ScopedRandomSource use(script);
    script.PushInt(0).PushInt(3);
    // Called directly, since a whole farm step could let other code take the scripted numbers. The
    // first firefly draws 0 and shrinks, the second draws 3 and keeps its size.
    dn.OnFrame();
    EXPECT_LT(a.tRef->localScale().x, 1.0f);
    EXPECT_LT(a.lightRef->intensity, 1.0f);
    EXPECT_EQ(b.tRef->localScale().x, 1.0f);
    // Shrunk to nothing, it goes idle.
    a.tRef->SetLocalScale(engine::Vec3(0.0f, 0.0f, 0.0f));
    script.PushInt(0).PushInt(3);
    dn.OnFrame();
    EXPECT_FALSE(a.ob->activeSelf());
    EXPECT_TRUE(b.ob->activeSelf());
}

TEST_F(DayNightFixture, NightWateringRedrawsItsIntervalOnlyAfterItWatered) {
    dn.nightTime = true;
    Soil(false);
    dn.waterTime = 1.0f;
    dn.w_Timer = 0.0f;
    Seconds(1.1f);
    EXPECT_EQ(dn.waterTime, 1.0f) << "nothing to water: the interval stays";
    // A timer this low shows that the interval did run out and start again, though no cell was
    // dry.
    EXPECT_LT(dn.w_Timer, 0.2f);
    Soil(true);
    // The timer stands near 0.1, so the interval ends after about 0.9 s. The remaining 0.15 s is
    // shorter than the smallest new interval, 0.6 s, which is why one cell is watered and not two.
    Seconds(1.05f);
    EXPECT_NE(dn.waterTime, 1.0f);
    EXPECT_GE(dn.waterTime, 0.6f);
    EXPECT_LE(dn.waterTime, 7.0f);
    int watered = 0;
    for (const auto& tile : m.tileData) watered += tile && tile->isDirt && tile->isWatered ? 1 : 0;
    EXPECT_EQ(watered, 1);
}

TEST(DayNightScene, ACycleWithoutItsRateOrEventsAndALampWithoutALightStopTheScene) {
    const std::shared_ptr<const engine::AnimationClip> good = DayNightClip();
    EXPECT_NO_THROW(CheckDayNightClip(*good, "DayNightHandler"));
    EXPECT_EQ(good->frameRate, 12.0f);
    engine::AnimationClip noRate = *good;
    noRate.frameRate = 0.0f;
    engine::AnimationClip noDawn = *good;
    noDawn.events.pop_back();
    for (const engine::AnimationClip* bad : {&noRate, &noDawn}) {
        try {
            CheckDayNightClip(*bad, "DayNightHandler");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("DayNightHandler"), std::string::npos) << e.what();
        }
    }
    engine::TestWorld world;
    engine::SceneObject& lamp = world.scene().CreateObject("Lamp");
    lamp.CreateChild("NotALight");
    EXPECT_THROW(CheckHasLight(lamp, true), std::runtime_error);
    AddLamp(lamp, 1.0f, 2.0f, engine::Vec3());
    // NotALight was made first, so AddLamp has to put its light ahead of children already there.
    EXPECT_EQ(lamp.transform().GetChild(0).object().name(), "Light");
    EXPECT_NO_THROW(CheckHasLight(lamp, true));
}

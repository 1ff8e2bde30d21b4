/*
 * Runs a TestWorld through two drivers: one that turns a span of game time into a count of
 * fixed-length frames, and one that paces frames by the display settings and calls hooks around
 * them. The tests read the outcome from the world's own counters and from the numbers the drivers
 * return. A quit request or a stopped world ends a run early.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/headless/RealTimeDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

TEST(HeadlessDriver, RunsWholeFramesOfTheFixedFrameTime) {
    TestWorld world;
    HeadlessDriver driver(world);
    EXPECT_EQ(driver.frameSeconds(), 1.0 / 60.0);
    EXPECT_EQ(driver.RunFor(2.0), 120);
    EXPECT_EQ(world.frameCount(), 120);
    // Physics keeps its own step: 100 steps in 2 seconds is one every 0.02 s, so some of the 120
    // frames run none.
    EXPECT_EQ(world.physicsStepCount(), 100);
    EXPECT_EQ(driver.RunFor(0.01), 1);  // a part frame still runs
    EXPECT_EQ(driver.RunFor(0), 0);
    EXPECT_THROW(driver.RunFor(-1), std::invalid_argument);
    EXPECT_THROW(HeadlessDriver(world, 0), std::invalid_argument);
}

TEST(HeadlessDriver, StopsWhenAQuitGoesThrough) {
    TestWorld world;
    struct Quitter : Component {
        void OnFrame() override {
            if (Time::frameCount() == 10) App::RequestQuit();
        }
    };
    world.scene().CreateObject("Q").AddComponent<Quitter>();
    HeadlessDriver driver(world, 0.1);
    // Without the quit, 100 s at 0.1 s a frame would make 1000 frames.
    EXPECT_EQ(driver.RunFor(100), 10);
    EXPECT_TRUE(world.IsStopped());
}

TEST(RealTimeDriver, PacesByVSyncOrTargetFrameRate) {
    TestWorld world;
    EXPECT_DOUBLE_EQ(RealTimeDriver::TargetFrameSeconds(), 1.0 / 60);
    Screen::SetTargetFrameRate(30);
    EXPECT_DOUBLE_EQ(RealTimeDriver::TargetFrameSeconds(), 1.0 / 30);
    Screen::SetVSyncCount(1);  // overrides the rate: the display's refresh
    EXPECT_DOUBLE_EQ(RealTimeDriver::TargetFrameSeconds(), 1.0 / Screen::currentResolution().refreshRate);
    // The settings are static and would otherwise carry over into later tests.
    Screen::Reset();
}

TEST(RealTimeDriver, RunsFramesAroundTheBackEndsHooks) {
    TestWorld world;
    RealTimeDriver driver(world);
    int before = 0, after = 0;
    driver.SetBeforeFrame([&] { ++before; });
    driver.SetAfterFrame([&] { ++after; });
    driver.RunOneFrame();
    driver.RunOneFrame();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(world.frameCount(), 2);
    EXPECT_GT(world.unscaledTicks(), 0);
    world.Stop();
    // A stopped world makes Run return at once with no frames.
    EXPECT_EQ(driver.Run(), 0);
}

}  // namespace

/*
 * Checks that the saved frame-rate index and the vsync flag of Manager reach the static values of
 * engine::Screen and the settings row. CheckFPS and CheckVsync apply a stored value as it is,
 * while ChangeFPS and Enable_VSync are the player's controls and change the value first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "engine/platform/Screen.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "tests/game/TinyFarm.h"

// An index outside 0 to 4 is repaired in the field too: 5 becomes 1, which is 60, and a warning is
// logged. A valid index logs none.
TEST(SettingsFrameRate, TheIndexSetsTheTargetAndOneOutsideTheListTakes60) {
    TinyFarm farm;
    Manager& m = farm.manager();
    const struct {
        int index;
        int fps;
        int indexAfter;
    } cases[] = {{0, 30, 0}, {1, 60, 1}, {4, 240, 4}, {5, 60, 1}, {-1, 60, 1}, {99999, 60, 1}};
    for (const auto& c : cases) {
        m.saveFPSIndex = c.index;
        // A fresh capture per case keeps an earlier warning out of the check.
        engine::LogCapture log;
        m.CheckFPS();
        EXPECT_EQ(engine::Screen::targetFrameRate(), c.fps) << c.index;
        EXPECT_EQ(m.saveFPSIndex, c.indexAfter) << c.index;
        EXPECT_EQ(log.ContainsFragment(engine::LogLevel::Warning, "is not in the list"), c.index != c.indexAfter) << c.index;
    }
}

TEST(SettingsFrameRate, ARestoredVsyncIsInEffect) {
    TinyFarm farm;
    Manager& m = farm.manager();
    m.vsyncEnable = true;
    m.CheckVsync();
    EXPECT_EQ(engine::Screen::vSyncCount(), 1);
    m.vsyncEnable = false;
    m.CheckVsync();
    EXPECT_EQ(engine::Screen::vSyncCount(), 0);
}

// Stepping back from 0 lands on 4, and stepping on from 4 lands on 0.
TEST(SettingsFrameRate, TheArrowsStepThroughTheListWithWrapAround) {
    TinyFarm farm;
    Manager& m = farm.manager();
    const struct {
        int from;
        int add;
        int index;
        int fps;
    } cases[] = {{0, -1, 4, 240}, {4, 1, 0, 30}, {1, 1, 2, 90}, {2, -1, 1, 60}};
    for (const auto& c : cases) {
        m.saveFPSIndex = c.from;
        // Cleared first, so the check below shows that ChangeFPS sets it.
        m.savedFPS = false;
        m.ChangeFPS(c.add);
        EXPECT_EQ(m.saveFPSIndex, c.index) << c.from << " " << c.add;
        EXPECT_EQ(m.GetFPS(), c.fps) << c.from << " " << c.add;
        EXPECT_EQ(engine::Screen::targetFrameRate(), c.fps) << c.from << " " << c.add;
        EXPECT_EQ(m.fpsText->text(), std::to_string(c.fps)) << c.from << " " << c.add;
        EXPECT_TRUE(m.savedFPS);
    }
}

// Each call flips the flag, so the second one undoes the first.
TEST(SettingsFrameRate, VsyncHidesTheFrameRateRowAndSetsTheCount) {
    TinyFarm farm;
    Manager& m = farm.manager();
    m.vsyncEnable = false;
    m.Enable_VSync();
    EXPECT_TRUE(m.vsyncEnable);
    EXPECT_EQ(engine::Screen::vSyncCount(), 1);
    EXPECT_FALSE(m.fpsSetting->activeSelf());
    EXPECT_EQ(m.vsyncImage->sprite(), m.focusButtonCheckBoxes[1]);
    m.Enable_VSync();
    EXPECT_EQ(engine::Screen::vSyncCount(), 0);
    EXPECT_TRUE(m.fpsSetting->activeSelf());
    EXPECT_EQ(m.vsyncImage->sprite(), m.focusButtonCheckBoxes[0]);
}

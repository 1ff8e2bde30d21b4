#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/platform/Screen.h"
#include "tests/game/TinyFarm.h"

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

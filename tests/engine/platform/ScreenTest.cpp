/*
 * Checks the static Screen state that stands in for a real display: its defaults, replacing it
 * whole through SetState, and changing single values through the setters. The getters read the
 * same shared state that State() returns, so the fixture resets it around each test. Some setters
 * adjust what they are given before storing it, and resizing may also change the safe area.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"

namespace engine {
namespace {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, HeadlessDefaultIsAWindowedFullHdLandscapeDesktop) {
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1920, 1080, 60}));
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_TRUE(Screen::IsWindowed());
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(Screen::IsLandscape());
    // By default the safe area covers the full size, which the resize test below relies on.
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1920, 1080));
    EXPECT_TRUE(Screen::cutouts().empty());
    EXPECT_EQ(Screen::targetFrameRate(), -1);
    EXPECT_EQ(Screen::vSyncCount(), 0);
    EXPECT_TRUE(Screen::cursorVisible());
    ASSERT_EQ(Screen::displays().size(), 1u);
}

TEST_F(ScreenTest, OrientationNumbersAreFixed) {
    // Spelled out as literals so that reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(ScreenOrientation::Unknown), 0);
    EXPECT_EQ(static_cast<int>(ScreenOrientation::Portrait), 1);
    EXPECT_EQ(static_cast<int>(ScreenOrientation::PortraitUpsideDown), 2);
    EXPECT_EQ(static_cast<int>(ScreenOrientation::LandscapeLeft), 3);
    EXPECT_EQ(static_cast<int>(ScreenOrientation::LandscapeRight), 4);
}

TEST_F(ScreenTest, FakeIsConfigurableAsAHandheld) {
    ScreenState s;
    s.width = 1280;
    s.height = 800;
    s.currentResolution = {1280, 800, 60};
    s.fullScreen = true;
    s.fullScreenMode = FullScreenMode::Borderless;
    s.orientation = ScreenOrientation::Portrait;
    s.safeArea = Rect(0, 40, 1280, 720);
    s.cutouts = {Rect(600, 760, 80, 40)};
    s.displays = {{"Built-in", 1280, 800}, {"External", 2560, 1440}};
    // SetState takes the complete state, so fields not set above carry the defaults of
    // ScreenState, not the previous screen values.
    Screen::SetState(s);
    EXPECT_EQ(Screen::currentResolution().width, 1280);
    EXPECT_FALSE(Screen::IsWindowed());
    // The answer follows the orientation, not the shape: 1280 by 800 is wider than tall, yet
    // Portrait is not landscape.
    EXPECT_FALSE(Screen::IsLandscape());
    EXPECT_EQ(Screen::safeArea(), Rect(0, 40, 1280, 720));
    ASSERT_EQ(Screen::cutouts().size(), 1u);
    EXPECT_EQ(Screen::displays()[1].name, "External");
}

TEST_F(ScreenTest, GameRequestsAreKeptForTheBackEnd) {
    Screen::SetFullScreen(true);
    Screen::SetFullScreenMode(FullScreenMode::Exclusive);
    Screen::SetTargetFrameRate(144);
    Screen::SetVSyncCount(3);
    Screen::SetCursorVisible(false);
    EXPECT_TRUE(Screen::State().fullScreen);
    EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::Exclusive);
    EXPECT_EQ(Screen::targetFrameRate(), 144);
    // The count is limited to the range 0 to 1: 3 is stored as 1, and -2 further down as 0.
    EXPECT_EQ(Screen::vSyncCount(), 1);
    EXPECT_FALSE(Screen::cursorVisible());
    Screen::SetTargetFrameRate(0);
    Screen::SetVSyncCount(-2);
    // A rate of 0 is not kept; it becomes -1, the same value as the default.
    EXPECT_EQ(Screen::targetFrameRate(), -1);
    EXPECT_EQ(Screen::vSyncCount(), 0);
}

TEST_F(ScreenTest, ResizingKeepsAWholeScreenSafeAreaWhole) {
    Screen::SetSize(800, 600);
    EXPECT_EQ(Screen::width(), 800);
    // The old safe area equalled the whole 1920 by 1080 screen, so it grows or shrinks with the
    // size.
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 800, 600));
    ScreenState s = Screen::State();
    s.safeArea = Rect(0, 20, 800, 560);
    Screen::SetState(s);
    Screen::SetSize(1024, 768);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 20, 800, 560));  // a real inset is the back end's to update
}

}  // namespace
}  // namespace engine

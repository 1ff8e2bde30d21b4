// The settings panel's handlers: volume sliders, mute boxes, the display flags with their layout
// strip, the window-size sliders and the handheld checks. No setting touches the window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/world/AudioManager.h"
#include "tests/game/TinyFarm.h"

namespace {

// Reads a bus level in decibels from the current mixer. An unknown group name fails the test and
// gives 0.
float Db(const char* group) {
    float dB = 0.0f;
    EXPECT_TRUE(engine::AudioSystem::Current().mixer().GetFloat(group, dB)) << group;
    return dB;
}

// Sprite 1 of the pair is the ticked box. A missing image also gives false, so false alone doesn't
// prove that an empty box is shown.
bool Ticked(const Manager& m, const engine::Ref<engine::Image>& box) {
    return box && box->sprite() == m.focusButtonCheckBoxes[1];
}

// A Manager that counts the layout passes the settings ask for.
class StripCounter : public Manager {
public:
    int strips = 0;
    // The base method is not called, so no layout happens in these tests; they see how often one
    // was asked for.
    void CallStrip() override { ++strips; }
};

// TinyFarm builds its manager through this callback, which is what makes the static_cast to
// StripCounter valid in tests that pass these options.
TinyFarmOptions Counting() {
    return {.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<StripCounter>(); }};
}

}  // namespace

// A volume v becomes 20 * log10(v) decibels: 0.5 gives -6.0206, 1 gives 0 and 0.0001 gives -80.
// Volume 0 has no finite logarithm and is held at -80 as well.
TEST(SettingsVolumes, ASliderStoresTheVolumeAndReachesTheMixerOnlyWhileNoFadeRuns) {
    TinyFarm farm;
    Manager& m = farm.manager();
    AudioManager& audio = *Manager::audioManager.Get();
    // Each bus has its own flag, and a bus whose fade is still running would not take the slider's
    // level.
    audio.ma_fadeDone = audio.m_fadeDone = audio.s_fadeDone = audio.w_fadeDone = true;
    const struct {
        void (Manager::*handler)(float);
        const char* group;
        float AudioManager::*volume;
        float vol;
        float dB;
    } cases[] = {
        {&Manager::Settings_ChangeMusicVol, "Music", &AudioManager::musicVol, 0.5f, -6.0206f},
        {&Manager::Settings_ChangeMasterVol, "Master", &AudioManager::masterVol, 1.0f, 0.0f},
        {&Manager::Settings_ChangeSFXVol, "SFX", &AudioManager::sfxVol, 0.0001f, -80.0f},
        {&Manager::Settings_ChangeWeatherVol, "Weather", &AudioManager::weatherVol, 0.0f, -80.0f},
    };
    for (const auto& c : cases) {
        (m.*c.handler)(c.vol);
        EXPECT_FLOAT_EQ(audio.*c.volume, c.vol) << c.group;
        EXPECT_NEAR(Db(c.group), c.dB, 1e-3f) << c.group;
    }

    // While the music's fade runs only the target moves; the fade heads for it.
    audio.m_fadeDone = false;
    m.Settings_ChangeMusicVol(0.25f);
    EXPECT_FLOAT_EQ(audio.musicVol, 0.25f);
    // The bus still has the level of the earlier 0.5, although the stored volume is now 0.25,
    // which would be about -12.04 dB.
    EXPECT_NEAR(Db("Music"), -6.0206f, 1e-3f);
}

// The handler accepts a volume when the farm has started or the main menu is shown. With neither,
// the 0.7 is dropped and the stored 0.3 stays.
TEST(SettingsVolumes, BeforeTheStartOnlyTheMainMenuTakesThem) {
    TinyFarm farm({.startFarm = false});
    Manager& m = farm.manager();
    AudioManager& audio = *farm.scene().FindFirst<AudioManager>();
    ASSERT_FALSE(m.started);
    ASSERT_TRUE(m.mainMenu->activeSelf());
    m.Settings_ChangeMusicVol(0.3f);
    EXPECT_FLOAT_EQ(audio.musicVol, 0.3f) << "on the main menu";
    m.mainMenu->SetActive(false);
    m.Settings_ChangeMusicVol(0.7f);
    EXPECT_FLOAT_EQ(audio.musicVol, 0.3f) << "neither started nor on the menu";
}

TEST(SettingsVolumes, AMuteBoxFlipsItsBusAndShowsIt) {
    TinyFarm farm;
    Manager& m = farm.manager();
    // The order is the bus number the handler expects: 0 master, 1 music, 2 SFX, 3 weather.
    bool Manager::*flags[] = {&Manager::muteMasterOnUnfocus, &Manager::muteMusicOnUnfocus, &Manager::muteSFXOnUnfocus,
                              &Manager::muteWeatherOnUnfocus};
    for (int bus = 0; bus < 4; ++bus) {
        ASSERT_TRUE(m.audioMuteButtons[bus]) << bus;
        m.Settings_MuteAudioOnUnfocus(bus);
        EXPECT_TRUE(m.*flags[bus]) << bus;
        EXPECT_TRUE(Ticked(m, m.audioMuteButtons[bus])) << bus;
    }
    // Other numbers change nothing.
    m.Settings_MuteAudioOnUnfocus(4);
    m.Settings_MuteAudioOnUnfocus(-1);
    // A second call for the same bus switches its flag back off, while 4 and -1 above leave the
    // four flags alone.
    m.Settings_MuteAudioOnUnfocus(1);
    EXPECT_FALSE(m.muteMusicOnUnfocus);
    EXPECT_TRUE(m.muteMasterOnUnfocus && m.muteSFXOnUnfocus && m.muteWeatherOnUnfocus);
    // A restored flag is shown once the record is applied.
    m.muteMusicOnUnfocus = true;
    // Writing the field doesn't repaint the box; CheckAllMutesAtStart brings the boxes in line
    // with the flags.
    EXPECT_FALSE(Ticked(m, m.audioMuteButtons[1]));
    m.CheckAllMutesAtStart();
    EXPECT_TRUE(Ticked(m, m.audioMuteButtons[1]));
}

// Full screen and windowed exclude each other, and full screen also swaps the layout strip,
// keeping the old one in previousStripType so that it can be given back.
TEST(SettingsDisplayFlags, TheSwitchesKeepTheirBoxesAndStripAndNeverTouchTheWindow) {
    TinyFarm farm(Counting());
    auto& m = static_cast<StripCounter&>(farm.manager());
    // A loaded farm keeps the player's flags; start from a plain desktop layout.
    m.fullScreen = m.windowed = false;
    m.currentStripType = StripType::Horizontal;
    // Starts on a value that differs from the one expected after the first step, so that step has
    // to store Horizontal itself.
    m.previousStripType = StripType::FullScreen;
    m.CheckFullScreen();
    // A copy, because it is compared with the live state at the end.
    const engine::ScreenState window = engine::Screen::State();
    // The steps run in order, each from the state the one before left. The third is the delicate
    // one: the strip is already FullScreen when full screen is switched on again, so storing it as
    // the previous strip would lose Horizontal, and the fourth step would have nothing to return
    // to.
    const struct {
        const char* step;
        void (Manager::*op)();
        bool fullScreen;
        bool windowed;
        StripType strip;
        StripType previous;
        bool holderShown;
    } steps[] = {
        {"full screen on", &Manager::Settings_EnableFullScreen, true, false, StripType::FullScreen, StripType::Horizontal, false},
        {"windowed on keeps the full-screen strip", &Manager::Settings_EnableWindowed, false, true, StripType::FullScreen,
         StripType::Horizontal, true},
        {"full screen on again keeps the strip to return to", &Manager::Settings_EnableFullScreen, true, false,
         StripType::FullScreen, StripType::Horizontal, false},
        {"full screen off gives it back", &Manager::Settings_EnableFullScreen, false, false, StripType::Horizontal,
         StripType::Horizontal, false},
        {"windowed on", &Manager::Settings_EnableWindowed, false, true, StripType::Horizontal, StripType::Horizontal, true},
        {"full screen on clears windowed", &Manager::Settings_EnableFullScreen, true, false, StripType::FullScreen,
         StripType::Horizontal, false},
        {"full screen off", &Manager::Settings_EnableFullScreen, false, false, StripType::Horizontal, StripType::Horizontal,
         false},
    };
    for (const auto& s : steps) {
        const int before = m.strips;
        (m.*s.op)();
        EXPECT_EQ(m.fullScreen, s.fullScreen) << s.step;
        EXPECT_EQ(m.windowed, s.windowed) << s.step;
        EXPECT_EQ(m.currentStripType, s.strip) << s.step;
        EXPECT_EQ(m.previousStripType, s.previous) << s.step;
        EXPECT_EQ(Ticked(m, m.fullscreenCheckBox), s.fullScreen) << s.step;
        EXPECT_EQ(Ticked(m, m.windowedCheckBox), s.windowed) << s.step;
        EXPECT_EQ(m.windowedHolder->activeSelf(), s.holderShown) << s.step;
        // One layout per switch, even when a switch changes both flags and the strip.
        EXPECT_EQ(m.strips - before, 1) << s.step;
    }

    // Top-most: the box, a layout now and another 0.02 s later.
    const int before = m.strips;
    m.Settings_EnableTopMost();
    EXPECT_FALSE(m.forcedTopMost);
    EXPECT_FALSE(Ticked(m, m.topMostCheckBox));
    EXPECT_EQ(m.strips - before, 1);
    // Three frames of 1/60 s are 0.05 s, past the delay of the second layout.
    farm.Step(3);
    EXPECT_EQ(m.strips - before, 2);

    // The mode button's label, in the player's language.
    m.Settings_FullScreenWindowed();
    EXPECT_TRUE(m.windowedMode);
    EXPECT_EQ(m.fullscreenWindowedButton->text(), "Windowed");
    m.Settings_FullScreenWindowed();
    EXPECT_EQ(m.fullscreenWindowedButton->text(), "Fullscreen");

    // None of it reached the window.
    const engine::ScreenState& now = engine::Screen::State();
    EXPECT_EQ(now.fullScreen, window.fullScreen);
    EXPECT_EQ(now.fullScreenMode, window.fullScreenMode);
    EXPECT_EQ(now.width, window.width);
    EXPECT_EQ(now.height, window.height);
    EXPECT_EQ(now.windowPosition, window.windowPosition);
}

// CheckWindowed still turns the holder on by its flag, but a parent that is switched off keeps it
// from showing. That is why activeSelf and activeInHierarchy differ below.
TEST(SettingsDisplayFlags, TheWindowControlsStayHiddenWhereTheWindowCannotFollow) {
    TinyFarm farm;
    Manager& m = farm.manager();
    ASSERT_EQ(m.settingsThingsToDisable.size(), 4u);
    for (const auto& ob : m.settingsThingsToDisable) EXPECT_FALSE(ob->activeSelf()) << ob->name();
    m.windowed = true;
    m.CheckWindowed();
    EXPECT_TRUE(m.windowedHolder->activeSelf());
    EXPECT_FALSE(m.windowedHolder->activeInHierarchy()) << "its row is one of the hidden ones";
}

// Dragging stores the percentages at once and puts the layout off until the mouse button is
// released. Two sliders moved in one drag therefore cost a single layout.
TEST(SettingsWindowSize, ASliderLaysOutOnceTheButtonIsUp) {
    TinyFarm farm(Counting());
    auto& m = static_cast<StripCounter&>(farm.manager());
    // The button has to be down, with a frame to register it, before the sliders move; otherwise
    // there would be no drag to wait for.
    engine::InputScript::PressMouse(0);
    farm.Step();
    m.windowWidthSlider->SetValue(0.6f);
    m.windowHeightSlider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(m.windowWidthPercent, 0.6f);
    EXPECT_FLOAT_EQ(m.windowHeightPercent, 0.7f);
    const int before = m.strips;
    farm.Step(3);
    EXPECT_EQ(m.strips, before) << "still dragging";
    engine::InputScript::ReleaseMouse(0);
    farm.Step();
    EXPECT_EQ(m.strips, before + 1);
    // The pending mark is cleared with the layout, so the frames after it ask for no more.
    EXPECT_FALSE(m.currentlyAlteringResolution);
    farm.Step(3);
    EXPECT_EQ(m.strips, before + 1);
}

// Finite values are clamped to the slider's range: width 5 becomes 1 and height 0 becomes 0.2.
// Values that are not finite take a default instead, 0.45 for the width and 0.5 for the height;
// clamping would have turned minus infinity into 0.2.
TEST(SettingsWindowSize, StoredPercentsComeBackWithinTheSliders) {
    TinyFarm farm;
    Manager& m = farm.manager();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float width, height;
        float wantWidth, wantHeight;
    } cases[] = {{0.6f, 0.3f, 0.6f, 0.3f}, {5.0f, 0.0f, 1.0f, 0.2f}, {nan, -inf, 0.45f, 0.5f}};
    for (const auto& c : cases) {
        m.windowWidthPercent = c.width;
        m.windowHeightPercent = c.height;
        m.currentlyAlteringResolution = false;
        m.Settings_CheckWindowWidthNHeight();
        EXPECT_FLOAT_EQ(m.windowWidthPercent, c.wantWidth) << c.width;
        EXPECT_FLOAT_EQ(m.windowHeightPercent, c.wantHeight) << c.height;
        EXPECT_FLOAT_EQ(m.windowWidthSlider->value(), c.wantWidth) << c.width;
        // Moving the sliders to a stored value must not count as a drag, or loading would ask for
        // a layout.
        EXPECT_FALSE(m.currentlyAlteringResolution) << "showing is no change";
    }
}

// Two separate signs are read. The variable counts when it is "1", not when it is "0", empty or
// unset; the screen counts at 1280 x 800, not at 1280 x 720. The combined check is true when
// either is, and it leaves the full-screen flag alone despite its name.
TEST(SettingsHandheld, TheChecksReadTheEnvironmentAndTheScreenAndDecideNothing) {
    TinyFarm farm;
    Manager& m = farm.manager();
    // The environment belongs to the whole process, so the value found here is put back after the
    // loop, or unset if there was none.
    const std::optional<std::string> saved = engine::App::GetEnv("STEAM_DECK");
    const struct {
        const char* env;  // nullptr: unset
        int width, height;
        bool running, likely;
    } cases[] = {
        {nullptr, 1920, 1080, false, false}, {"1", 1920, 1080, true, false}, {"0", 1920, 1080, false, false},
        {nullptr, 1280, 800, false, true},   {"1", 1280, 800, true, true},   {"", 1280, 720, false, false},
    };
    for (const auto& c : cases) {
        if (c.env) ::setenv("STEAM_DECK", c.env, 1); else ::unsetenv("STEAM_DECK");
        // The state is copied and just the resolution replaced, which leaves the other screen
        // values as they were.
        engine::ScreenState state = engine::Screen::State();
        state.currentResolution = {c.width, c.height, 60};
        engine::Screen::SetState(state);
        const bool fullScreen = m.fullScreen;
        EXPECT_EQ(Manager::IsRunningOnSteamDeck(), c.running) << c.width;
        EXPECT_EQ(Manager::IsLikelySteamDeck(), c.likely) << c.width;
        EXPECT_EQ(Manager::CheckSteamDeckNForceFullscreenIfSo(), c.running || c.likely) << c.width;
        EXPECT_EQ(m.fullScreen, fullScreen) << "nothing is forced";
    }
    if (saved) ::setenv("STEAM_DECK", saved->c_str(), 1); else ::unsetenv("STEAM_DECK");
    // Drops the last case's resolution so that it doesn't reach the code below or later tests.
    engine::Screen::Reset();

    // The first load turns full screen on, and leaves it on.
    m.fullScreen = false;
    m.DealWithSteamDeckNMobileFirstLoad();
    EXPECT_TRUE(m.fullScreen);
    // A second call shows that the flag is set, not flipped.
    m.DealWithSteamDeckNMobileFirstLoad();
    EXPECT_TRUE(m.fullScreen);
}

// Displays are matched by name alone, so the sizes passed in the loop can be 0. "Left" is listed
// at 0 and 2 and the last match wins, giving 2.
TEST(SettingsDisplayFlags, TheMonitorIsTheLastOfItsNameAndTheWindowOperationsDoNothing) {
    TinyFarm farm;
    Manager& m = farm.manager();
    m.currentMonitor = 0;
    m.Settings_SetCurrentMonitor({"Left", 1920, 1080});
    EXPECT_EQ(m.currentMonitor, 0) << "no display is listed on this build";
    m.m_Displays = {{"Left", 1920, 1080}, {"Right", 2560, 1440}, {"Left", 1280, 720}};
    const struct {
        const char* name;
        // "Gone" matches nothing and keeps the 1 that "Right" selected just before, so the order
        // of the cases matters.
        int monitor;
    } cases[] = {{"Left", 2}, {"Right", 1}, {"Gone", 1}};
    for (const auto& c : cases) {
        m.Settings_SetCurrentMonitor({c.name, 0, 0});
        EXPECT_EQ(m.currentMonitor, c.monitor) << c.name;
    }
    const engine::ScreenState window = engine::Screen::State();
    const engine::Resolution asked{800, 600, 30};
    // The resolution asked for comes back unchanged, while the screen keeps its own, as the last
    // check shows.
    EXPECT_EQ(m.ChangeResolution(asked), asked);
    m.Settings_ChangeMainDisplay(1);
    m.MoveToDifferentDisplay(1, {10, 10});
    m.MoveWindowPos();
    m.RefreshDisplays();
    EXPECT_EQ(engine::Screen::State().windowPosition, window.windowPosition);
    EXPECT_EQ(engine::Screen::State().currentResolution, window.currentResolution);
}

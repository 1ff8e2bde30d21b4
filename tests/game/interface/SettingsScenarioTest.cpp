// The settings played on the tiny farm through the pointer and the keyboard, then the game quit
// and opened again on the same data folder: rebound shortcuts, sliders and mixer come back.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "engine/platform/InputScript.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/interface/ButtonHover.h"
#include "game/save/SaveManager.h"
#include "game/world/AudioManager.h"
#include "tests/game/save/SaveTestFolder.h"
#include "tests/game/ClickControl.h"
#include "tests/game/ScreenCentre.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::SceneObject;

// The tap is only scripted input until a frame runs, so the step is part of the helper: callers
// can check the key's effect on the very next line.
void Tap(TinyFarm& farm, KeyCode key) {
    InputScript::Tap(key);
    farm.Step();
}

// A path that is not found throws with its name, which ends the test there instead of handing a
// null object to the click that follows.
SceneObject& Child(const engine::Ref<engine::RectTransform>& panel, const char* path) {
    SceneObject* ob = panel->object().FindChild(path);
    if (!ob) throw std::runtime_error(std::string("no ") + path);
    return *ob;
}

std::string KeyLabel(Manager& m, const char* action) {
    // For "inventory" the path is Row_inventory/Key/KeyText. The joined string is a temporary that
    // lives until the whole expression ends, so its c_str() stays valid during the lookup.
    return Child(m.controlsRect, (std::string("Row_") + action + "/Key/KeyText").c_str()).GetComponent<engine::RichText>()->text();
}

float Db(const char* group) {
    float dB = 0.0f;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function returns a
    // float. An unknown group fails the test and reads as 0 dB.
    EXPECT_TRUE(engine::AudioSystem::Current().mixer().GetFloat(group, dB)) << group;
    return dB;
}

bool StepUntil(TinyFarm& farm, const std::function<bool()>& done, int frames = 900) {
    // The condition is tested before each frame, so nothing runs if it already holds. The last
    // call below counts a condition met by the final frame; 900 frames are 15 seconds at 1/60 s.
    for (int i = 0; i < frames && !done(); ++i) farm.Step();
    return done();
}

// Quits through the engine's request: the game saves the slot and the settings, then quits.
void Quit(TinyFarm& farm) {
    // The first request is answered with false because saving comes first; the quit flag rises
    // some frames later, so it is polled.
    EXPECT_FALSE(engine::App::RequestQuit());
    EXPECT_TRUE(StepUntil(farm, [] { return engine::App::QuitRequested(); }));
}

// The start-up fade of the four buses has reached the stored volumes.
bool FadesDone() {
    const AudioManager* a = Manager::audioManager.Get();
    // False as long as there is no audio manager, so this can be polled from the first frame on.
    return a && a->ma_fadeDone && a->m_fadeDone && a->s_fadeDone && a->w_fadeDone;
}

}  // namespace

TEST(SettingsScenario, ARebindingIsPlayedAndKeptThroughARestart) {
    // Declared outside the inner block so that the folder outlives the first farm and the second
    // one reads what it saved.
    savetest::TempFolder folder;
    {
        TinyFarm farm({.dataDir = folder.path()});
        farm.Step();
        Manager& m = farm.manager();
        ASSERT_TRUE(m.Started());
        Tap(farm, KeyCode::Escape);
        ASSERT_TRUE(m.pauseMenuActive);
        farm.Step(40);
        ClickControl(farm, Child(m.pauseMenuMain, "Card/ButtonColumn/ControlsButton"));
        ASSERT_TRUE(m.controlsMenuActive);
        farm.Step(40);

        // The click puts the row into listening, shown as "_", and the next key tapped becomes its
        // binding.
        ClickControl(farm, Child(m.controlsRect, "Row_inventory/Key"));
        EXPECT_EQ(KeyLabel(m, "inventory"), "_") << "listening";
        Tap(farm, KeyCode::U);
        EXPECT_EQ(KeyLabel(m, "inventory"), "U");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the button's hover text must begin with the new key.
        EXPECT_EQ(m.inventoryButton->object().GetComponent<ButtonHover>()->hoverText.rfind("(U) ", 0), 0u)
            << m.inventoryButton->object().GetComponent<ButtonHover>()->hoverText;
        ClickControl(farm, Child(m.controlsRect, "Row_journal/Key"));
        Tap(farm, KeyCode::F2);
        EXPECT_EQ(KeyLabel(m, "journal"), "F2");

        // One Escape for each layer: the first leaves the controls, the second the pause menu.
        // Both must be closed before the shortcuts are tried in play.
        Tap(farm, KeyCode::Escape);
        farm.Step(40);
        Tap(farm, KeyCode::Escape);
        farm.Step(60);
        ASSERT_FALSE(m.controlsMenuActive);
        ASSERT_FALSE(m.pauseMenuActive);
        Tap(farm, KeyCode::I);
        EXPECT_FALSE(m.openInventory) << "the old key does nothing";
        Tap(farm, KeyCode::U);
        EXPECT_TRUE(m.openInventory);
        Tap(farm, KeyCode::U);
        farm.Step(30);
        Tap(farm, KeyCode::F2);
        EXPECT_TRUE(m.journalMenuActive);
        Tap(farm, KeyCode::F2);
        farm.Step(30);
        Quit(farm);
    }
    TinyFarm farm({.dataDir = folder.path()});
    Manager& m = farm.manager();
    // The start is waited for here, as loading may take more than one frame.
    ASSERT_TRUE(StepUntil(farm, [&] { return m.Started(); }));
    // The stored key and the label are checked apart, and the taps below show that input follows
    // the loaded binding too.
    EXPECT_EQ(SaveManager::instance->key_inventory.keycode, KeyCode::U);
    EXPECT_EQ(KeyLabel(m, "inventory"), "U");
    EXPECT_EQ(KeyLabel(m, "journal"), "F2");
    Tap(farm, KeyCode::U);
    EXPECT_TRUE(m.openInventory);
    Tap(farm, KeyCode::U);
    farm.Step(30);
    Tap(farm, KeyCode::F2);
    EXPECT_TRUE(m.journalMenuActive);
}

TEST(SettingsScenario, SlidersAndMixerAreAsLeftAfterARestart) {
    savetest::TempFolder folder;
    {
        TinyFarm farm({.dataDir = folder.path()});
        Manager& m = farm.manager();
        // The start-up fade moves the buses itself, so the sliders are set only once it has ended.
        ASSERT_TRUE(StepUntil(farm, FadesDone));
        Tap(farm, KeyCode::Escape);
        farm.Step(40);
        ClickControl(farm, Child(m.pauseMenuMain, "Card/ButtonColumn/SettingsButton"));
        ASSERT_TRUE(m.settingsMenuActive);
        farm.Step(40);
        AudioManager& audio = *Manager::audioManager.Get();
        audio.musicSlider->SetValue(0.5f);
        // The slider's minimum is 0.0001, not zero: 20 * log10(0.0001) is -80 dB, where zero would
        // have no finite logarithm. In the same way 0.5 gives -6.02 dB.
        audio.masterSlider->SetValue(audio.masterSlider->minValue());
        EXPECT_NEAR(Db("Music"), -6.02f, 1e-2f);
        EXPECT_NEAR(Db("Master"), -80.0f, 1e-3f);
        Tap(farm, KeyCode::Escape);
        EXPECT_FALSE(m.settingsMenuActive);
        Quit(farm);
    }
    TinyFarm farm({.dataDir = folder.path()});
    // Until the fades end the mixer is still on its way to the stored volumes, and the levels read
    // below would be too early.
    ASSERT_TRUE(StepUntil(farm, FadesDone));
    AudioManager& audio = *Manager::audioManager.Get();
    EXPECT_FLOAT_EQ(audio.musicSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(audio.masterSlider->value(), 0.0001f);
    EXPECT_NEAR(Db("Music"), -6.02f, 1e-2f);
    EXPECT_NEAR(Db("Master"), -80.0f, 1e-3f);
}

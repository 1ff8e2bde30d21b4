/*
 * Checks the rebinding of hotkeys: starting a change for an action, catching the next key or mouse
 * button, and storing its code and short name in SaveManager. The two name tests call static
 * helpers and need no farm. The rest run on a TinyFarm, start a rebind by id, feed input through
 * InputScript and step frames, because scripted input is only seen when a frame runs. They then
 * read the result from the save's HotKey, from its label and from the hover texts that show the
 * key.
 */
#include "game/interface/KeyBoardRebind.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/text/RichText.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::LogLevel;

// A controls button: it starts the rebind when the left button comes up, as a click does,
// so the rebind starts inside the frame of the click.
class RebindButtonProbe : public engine::Component {
public:
    int id = 0;
    void OnFrame() override {
        // Any release of button 0 counts, wherever the pointer is, so a test that keeps this probe
        // in its scene has to use another button for later clicks.
        if (engine::Input::GetMouseButtonUp(0)) KeyBoardRebind::instance->StartChangeOfKey(id);
    }
};

struct KeyBoardRebindFixture : ::testing::Test {
    // Must stay the first member: the two references below are taken from singletons that exist
    // once the farm is built, and members are initialised in the order of declaration.
    TinyFarm farm;
    SaveManager& save = *SaveManager::instance.Get();
    KeyBoardRebind& rebind = *KeyBoardRebind::instance.Get();

    // Gives a hotkey a label of its own in the farm scene and hands the text back, so that a test
    // can watch what the rebind writes to it.
    engine::RichText& Label(SaveManager::HotKey& key, const char* name) {
        engine::RichText& text = farm.scene().CreateObject(name).AddComponent<engine::RichText>();
        key.textRef = engine::Ref<engine::RichText>(text);
        return text;
    }
    // Takes two frames, one with the key down and one after its release. The second frame ends the
    // press, so the next call for the same key is a fresh press and not a held key.
    void Press(KeyCode key) {
        InputScript::Press(key);
        farm.Step();
        InputScript::Release(key);
        farm.Step();
    }
};

}  // namespace

TEST(KeyBoardRebindNames, ShortNamesDropTheRowAndPadPrefixes) {
    // The row digit and the pad digit both shorten to "1", so two different codes can share a
    // name. A code without a name of its own, such as 5, gives an empty string.
    const struct {
        KeyCode code;
        const char* shortName;
    } cases[] = {
        {KeyCode::Alpha1, "1"},          {KeyCode::Keypad1, "1"}, {KeyCode::KeypadEnter, "Enter"},
        {KeyCode::LeftShift, "LeftShift"}, {KeyCode::Mouse0, "Mouse0"}, {static_cast<KeyCode>(5), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyBoardRebind::ShortKeyName(c.code), c.shortName) << static_cast<int>(c.code);

    // Only the first character is changed, so "pAGE" becomes "PAGE" and not "Page", and an empty
    // string passes through unharmed.
    EXPECT_EQ(KeyBoardRebind::FirstCharToUpperStringCreate("a"), "A");
    EXPECT_EQ(KeyBoardRebind::FirstCharToUpperStringCreate("leftShift"), "LeftShift");
    EXPECT_EQ(KeyBoardRebind::FirstCharToUpperStringCreate("pAGE"), "PAGE");
    EXPECT_EQ(KeyBoardRebind::FirstCharToUpperStringCreate(""), "");
}

TEST(KeyBoardRebindNames, ARestoredCodeIsNamedOnItsLabelAndLogged) {
    engine::TestWorld world;
    engine::RichText& text = world.scene().CreateObject("Label").AddComponent<engine::RichText>();
    SaveManager::HotKey key;
    key.textRef = engine::Ref<engine::RichText>(text);
    key.keycode = KeyCode::Keypad7;
    engine::LogCapture log;
    // The name is derived from the code alone: Keypad7 loses its prefix, and the same "7" goes to
    // KeyName, to the label and to the end of the log line.
    KeyBoardRebind::SetKeyNameBasedOnKeyCode(key);
    EXPECT_EQ(key.KeyName, "7");
    EXPECT_EQ(text.text(), "7");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "KeyCode Started as Keypad7, and ended as: 7"));
}

TEST_F(KeyBoardRebindFixture, TheNextKeyBecomesTheBindingAndActs) {
    engine::RichText& label = Label(save.key_inventory, "InventoryKeyLabel");
    // Starting only opens the wait: the label turns to "_" while the stored key stays as it was
    // until a key arrives.
    rebind.StartChangeOfKey(static_cast<int>(KeyID::inventory));
    EXPECT_TRUE(rebind.hotKeyCheckActive);
    EXPECT_EQ(rebind.currentName, "key_inventory");
    EXPECT_EQ(label.text(), "_");

    farm.Step(3);  // nothing pressed: still listening, the old key kept
    EXPECT_TRUE(rebind.hotKeyCheckActive);
    EXPECT_EQ(save.key_inventory.keycode, KeyCode::I);

    Press(KeyCode::U);
    EXPECT_FALSE(rebind.hotKeyCheckActive);
    EXPECT_EQ(save.key_inventory.keycode, KeyCode::U);
    EXPECT_EQ(save.key_inventory.KeyName, "U");
    EXPECT_EQ(label.text(), "U");

    // The frame's hotkeys poll the new binding; the old key is free.
    Manager& m = farm.manager();
    // Read after the rebinding press, so whatever that press did to the inventory does not count.
    // The checks compare with this value, not with a fixed one, since the key toggles the flag.
    const bool before = m.openInventory;
    Press(KeyCode::I);
    EXPECT_EQ(m.openInventory, before);
    Press(KeyCode::U);
    EXPECT_NE(m.openInventory, before);
}

TEST_F(KeyBoardRebindFixture, KeysTogetherGiveTheLowestCode) {
    rebind.StartChangeOfKey(static_cast<int>(KeyID::journal));
    // All three go down before the single step, so they arrive in the same frame. B wins although
    // Z was pressed first, so the order of pressing does not decide.
    InputScript::Press(KeyCode::Z);
    InputScript::Press(KeyCode::F2);
    InputScript::Press(KeyCode::B);
    farm.Step();
    EXPECT_EQ(save.key_journal.keycode, KeyCode::B);
}

TEST_F(KeyBoardRebindFixture, EscapeBindsAndStillRunsACascadeStep) {
    Manager& m = farm.manager();
    // Gives Escape something to close. The flag being cleared below proves that listening for a
    // key does not swallow the press for the rest of the frame.
    m.axeTool = true;
    rebind.StartChangeOfKey(static_cast<int>(KeyID::shop));
    InputScript::Tap(KeyCode::Escape);
    farm.Step();
    EXPECT_EQ(save.key_shop.keycode, KeyCode::Escape);
    EXPECT_EQ(save.key_shop.KeyName, "Escape");
    EXPECT_FALSE(m.axeTool) << "the cascade's step ran in the same frame";
}

TEST_F(KeyBoardRebindFixture, AClickThatStartsListeningIsNeverTheNewKey) {
    Label(save.key_animal, "AnimalKeyLabel");
    farm.scene().CreateObject("AnimalKeyButton").AddComponent<RebindButtonProbe>().id = static_cast<int>(KeyID::animal);
    InputScript::ClickMouse(0);  // down and up in one frame, as a touchpad tap
    farm.Step();
    // The release that started the rebind belongs to this same frame. If it were also read as
    // input, the wait would be over already and Mouse0 would have replaced N.
    EXPECT_TRUE(rebind.hotKeyCheckActive);
    EXPECT_EQ(save.key_animal.keycode, KeyCode::N);
    Press(KeyCode::F2);
    EXPECT_EQ(save.key_animal.keycode, KeyCode::F2);
    EXPECT_EQ(save.key_animal.textRef->text(), "F2");

    // A later click while listening is a binding like any key.
    rebind.StartChangeOfKey(static_cast<int>(KeyID::sickleTool));
    // An empty frame separates the start from the click, so the click is no longer part of the
    // starting frame.
    farm.Step();
    // Button 1 is used because a release of button 0 would make the probe above start another
    // rebind of the animal key.
    InputScript::PressMouse(1);
    farm.Step();
    InputScript::ReleaseMouse(1);
    EXPECT_EQ(save.key_sickleTool.keycode, KeyCode::Mouse1);
}

TEST_F(KeyBoardRebindFixture, AMissingLabelLogsAndStillListens) {
    // The label is optional: its absence is logged as an error, but the wait, the new code and the
    // new name go on as usual.
    save.key_inventory.textRef.Reset();
    engine::LogCapture log;
    rebind.StartChangeOfKey(static_cast<int>(KeyID::inventory));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TextRef is null for key_inventory"));
    EXPECT_TRUE(rebind.hotKeyCheckActive);
    Press(KeyCode::U);
    EXPECT_EQ(save.key_inventory.keycode, KeyCode::U);
    EXPECT_EQ(save.key_inventory.KeyName, "U");
}

TEST_F(KeyBoardRebindFixture, ASecondStartSwitchesTheAction) {
    engine::RichText& inventory = Label(save.key_inventory, "InventoryKeyLabel");
    engine::RichText& shop = Label(save.key_shop, "ShopKeyLabel");
    rebind.StartChangeOfKey(static_cast<int>(KeyID::inventory));
    // No key comes between the two starts, so the second replaces the first. Only the shop takes
    // U, and the inventory keeps I.
    rebind.StartChangeOfKey(static_cast<int>(KeyID::shop));
    EXPECT_EQ(rebind.currentName, "key_shop");
    Press(KeyCode::U);
    EXPECT_EQ(save.key_shop.keycode, KeyCode::U);
    EXPECT_EQ(shop.text(), "U");
    EXPECT_EQ(save.key_inventory.keycode, KeyCode::I);
    EXPECT_EQ(inventory.text(), "_") << "the first label keeps its mark until named again";
}

TEST_F(KeyBoardRebindFixture, IdsWithoutABindingDoNothing) {
    // These ids match no hotkey, so no wait may begin and no hotkey may be active, or the next key
    // would be stored nowhere.
    for (int id : {0, 20, -1}) {
        rebind.StartChangeOfKey(id);
        EXPECT_FALSE(rebind.hotKeyCheckActive) << id;
        EXPECT_EQ(rebind.activeHotkey(), nullptr) << id;
    }
}

TEST_F(KeyBoardRebindFixture, HoverTextsNameTheNewKeyAtOnce) {
    auto& o = farm.scene().CreateObject("InventoryButton");
    auto& hover = o.AddComponent<ButtonHover>();
    hover.id = KeyID::inventory;
    auto& t = o.AddComponent<Translator>();
    t.storeBaseKey = "ui.sell";
    t.ReloadKey();
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the text begins with "(I) ". The assertion stops the test if the starting text is already
    // different.
    ASSERT_EQ(hover.hoverText.rfind("(I) ", 0), 0u) << hover.hoverText;

    rebind.StartChangeOfKey(static_cast<int>(KeyID::inventory));
    Press(KeyCode::Alpha1);
    EXPECT_EQ(save.key_inventory.KeyName, "1");
    // ReloadKey is not called again here, so the rebind itself has to refresh the hover text. It
    // shows the short name "1", not "Alpha1".
    EXPECT_EQ(hover.hoverText.rfind("(1) ", 0), 0u) << hover.hoverText;
}

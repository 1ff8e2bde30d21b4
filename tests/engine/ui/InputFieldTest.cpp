/*
 * Checks a text field through selection, typing, submitting and loss of focus, driven by scripted
 * pointer and keyboard input. The fixture listens to five events and writes each with its text
 * into one journal, so a test compares their order as well as their content. Being selected and
 * being typed into are separate states: Enter and Deactivate end the typing while the field stays
 * the selected object, and a click or Activate resumes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/text/RichText.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;
using uitest::Journal;
using uitest::UiFixture;

namespace {

// A name field centred on the screen, journaling every event with the text it carried.
struct FieldFixture : UiFixture {
    // The members are built in this order: the field and its label both need fieldObject to exist.
    SceneObject& fieldObject = Box("NameField", {0, 0}, {300, 60});
    InputField& field = fieldObject.AddComponent<InputField>();
    RichText& label = world.scene().CreateObject<RectTransform>("Text", &fieldObject).AddComponent<RichText>();
    Journal journal;
    const Vec2 onField{960, 540}, elsewhere{100, 100};

    FieldFixture() {
        field.SetTextComponent(&label);
        // Each listener keeps only the pointer, which is sound because the names passed are string
        // literals. An empty field gives an entry that ends in a space, such as "select ".
        auto note = [this](const char* what) {
            return [this, what](std::string text) { journal.push_back(std::string(what) + " " + text); };
        };
        field.onValueChanged.AddListener(note("changed"));
        field.onSelect.AddListener(note("select"));
        field.onDeselect.AddListener(note("deselect"));
        field.onSubmit.AddListener(note("submit"));
        field.onEndEdit.AddListener(note("end"));
    }
    EventSystem& events() { return EventSystem::Current(); }
};

TEST_F(FieldFixture, TypeSubmitThenClickElsewhere) {
    ui.Click(onField);
    EXPECT_TRUE(field.isFocused());
    ui.Type("ab");
    ui.Enter();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(events().currentSelected(), &fieldObject);  // still selected after Enter
    ui.Click(elsewhere);
    // Each character raises its own change. Enter raises submit and then end, so the later click
    // adds only the deselect.
    EXPECT_EQ(journal, (Journal{"select ", "changed a", "changed ab", "submit ab", "end ab", "deselect ab"}));
    EXPECT_EQ(field.text(), "ab");
    EXPECT_EQ(label.text(), "ab");
}

TEST_F(FieldFixture, LosingTheSelectionWhileTypingEndsTheEditFirst) {
    ui.Click(onField);
    ui.Type("x");
    ui.Click(elsewhere);
    EXPECT_EQ(journal, (Journal{"select ", "changed x", "end x", "deselect x"}));

    journal.clear();
    field.Activate();  // selects it and starts typing
    EXPECT_TRUE(field.isFocused());
    // Clearing the selection from code gives the same order as a click elsewhere: end before
    // deselect.
    events().SetSelected(nullptr);
    EXPECT_EQ(journal, (Journal{"select x", "end x", "deselect x"}));
}

TEST_F(FieldFixture, SetTextWithoutNotifyIsSilentAndSetTextIsNot) {
    field.SetTextWithoutNotify("Bramble");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(label.text(), "Bramble");
    field.SetText("Bramble");  // the same text: nothing
    field.SetText("Briar");
    EXPECT_EQ(journal, (Journal{"changed Briar"}));
}

TEST_F(FieldFixture, TypedTagsAreShownAsTyped) {
    EXPECT_FALSE(label.richText());
    ui.Click(onField);
    ui.Type("<b>Moss</b>");
    EXPECT_EQ(label.text(), "<b>Moss</b>");
}

TEST_F(FieldFixture, BackspaceLimitsAndControlCharacters) {
    field.SetCharacterLimit(4);
    ui.Click(onField);
    ui.Type("ab\tc\x7f");  // control characters are not text
    // The tab and 0x7f are dropped, which leaves "abc" and one free place under the limit of 4.
    ui.Type("déjà");        // only "d" still fits
    EXPECT_EQ(field.text(), "abcd");
    ui.Backspace();
    ui.Backspace();
    EXPECT_EQ(field.text(), "ab");
    // This letter takes two bytes in UTF-8, so a Backspace that removed one byte would leave a
    // broken character.
    ui.Type("é");
    ui.Backspace();
    EXPECT_EQ(field.text(), "ab");
    EXPECT_EQ(journal, (Journal{"select ", "changed a", "changed ab", "changed abc", "changed abcd", "changed abc",
                                "changed ab", "changed abé", "changed ab"}));
}

TEST_F(FieldFixture, DeactivateEndsTypingAndPressingAgainResumesIt) {
    field.Activate();
    ui.Type("k");
    field.Deactivate();
    field.Deactivate();  // not typing: nothing
    ui.Type("z");        // ignored
    EXPECT_EQ(events().currentSelected(), &fieldObject);
    ui.Click(onField);
    ui.Type("i");
    EXPECT_EQ(field.text(), "ki");
    // There is no second select because Deactivate left the field selected, and typing goes on
    // after the old "k".
    EXPECT_EQ(journal, (Journal{"select ", "changed k", "end k", "changed ki"}));
}

TEST_F(FieldFixture, KeysStayVisibleWhileTyping) {
    ui.Click(onField);
    InputScript::Type("w");
    // The character and the key are scripted separately for the same frame, to show that the field
    // takes the text without hiding the key from Input.
    InputScript::Press(KeyCode::W);
    world.StepFrame();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(field.text(), "w");
}

TEST_F(FieldFixture, NotInteractableFieldsTakeNoTyping) {
    field.SetInteractable(false);
    ui.Click(onField);
    field.Activate();
    ui.Type("q");
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(events().currentSelected(), nullptr);
}

TEST_F(FieldFixture, HidingTheFieldWhileTypingStopsItQuietly) {
    field.Activate();
    ui.Type("r");
    fieldObject.SetActive(false);
    EXPECT_FALSE(field.isFocused());
    fieldObject.SetActive(true);
    ui.Type("s");
    EXPECT_EQ(field.text(), "r");
    // Hiding raises neither end nor deselect, and the text typed so far is kept.
    EXPECT_EQ(journal, (Journal{"select ", "changed r"}));
    field.Activate();  // already selected: typing resumes without a new select
    ui.Type("s");
    EXPECT_EQ(journal, (Journal{"select ", "changed r", "changed rs"}));
}

}  // namespace

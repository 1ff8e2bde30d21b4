/*
 * Puts a Translator on scene objects next to plain texts, rich texts or hover controls, gives it
 * one or two keys, and checks what ends up on screen. The fixture builds one language service from
 * a small tab-separated table, and the tests share it through lh. Most tests follow one path: set
 * the keys, call ReloadKey, then read the text back from the component the Translator chose. The
 * order matters, since changing a key or the language field by hand shows nothing until ReloadKey
 * runs again.
 */
#include "game/interface/Translator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/text/PlainText.h"
#include "engine/text/RichText.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/LanguageHandler.h"
#include "game/save/SaveManager.h"

namespace {

using engine::LogLevel;

// key, English, Chinese, German.
const char* kTable =
    "key\tEnglish\tChinese\tGerman\n"
    "item.strawberry\tStrawberry\tCaomei\tErdbeere\n"
    "label.jam\tJam\tGuojiang\tMarmelade\n"
    "label.\t[empty label]\t[kong]\t[leer]\n"
    "label.seed\tSeed\tZhongzi\tSamen\n"
    "ui.inventory\tInventory\tBeibao\tInventar\n"
    "ui.title\tTitle\tBiaoti\tTitel\n"
    "ui.body\tBody\tZhengwen\tText\n";

struct TranslatorFixture : ::testing::Test {
    engine::TestWorld world;
    LanguageHandler* lh = nullptr;

    void SetUp() override {
        auto& o = world.scene().CreateObject("Language");
        // The object stays inactive while the component is added, so the table is already in place
        // when activation follows.
        o.SetActive(false);
        lh = &o.AddComponent<LanguageHandler>();
        lh->fullTranslation = kTable;
        o.SetActive(true);
    }

    // A rich text with a binding of the two keys.
    Translator& Label(engine::RichText*& text, std::string base, std::string part2 = {}) {
        // Returns the Translator before it has applied anything: the caller must call ReloadKey or
        // step frames. The rich text comes back through the reference parameter.
        auto& o = world.scene().CreateObject("Label");
        text = &o.AddComponent<engine::RichText>();
        auto& t = o.AddComponent<Translator>();
        t.storeBaseKey = std::move(base);
        t.partTwoKey = std::move(part2);
        return t;
    }
};

}  // namespace

TEST_F(TranslatorFixture, TwoKeysJoinWithASpaceAndWithoutOneInChinese) {
    engine::RichText* text = nullptr;
    Translator& t = Label(text, "item.strawberry", "label.seed");
    t.ReloadKey();
    EXPECT_EQ(text->text(), "Strawberry Seed");
    EXPECT_EQ(t.ReturnKey(), "Strawberry Seed");
    // Setting the field directly bypasses ChangeLanguage, so the reload on the next line is what
    // brings the new words in.
    lh->curSelectedLanguage = LanguageType::Chinese;
    t.ReloadKey();
    EXPECT_EQ(text->text(), "CaomeiZhongzi");
    EXPECT_EQ(t.ReturnKey(), "CaomeiZhongzi");
}

TEST_F(TranslatorFixture, BothKeysEmptyLogsAndChangesNothing) {
    engine::RichText* text = nullptr;
    // The second key defaults to empty, so this label has neither key.
    Translator& t = Label(text, "");
    text->SetText("before");
    engine::LogCapture log;
    t.ReloadKey();
    EXPECT_EQ(text->text(), "before");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ReloadKey() : null keys"));
}

TEST_F(TranslatorFixture, ProductWordInTheSecondKeyBecomesALabelSpacedOnlyByReload) {
    // ReloadKey puts a space before the label.
    engine::RichText* reloaded = nullptr;
    // The second key ends in the product word "jam". The word is cut off, leaving
    // "item.strawberry", and "label.jam" is remembered, which gives Strawberry, Strawberry and Jam
    // as three parts.
    Translator& a = Label(reloaded, "item.strawberry", "item.strawberryjam");
    a.ReloadKey();
    EXPECT_EQ(a.partTwoKey, "item.strawberry");
    EXPECT_EQ(a.labelKey(), "label.jam");
    EXPECT_EQ(reloaded->text(), "Strawberry Strawberry Jam");

    // The first application does not.
    engine::RichText* first = nullptr;
    Translator& b = Label(first, "item.strawberry", "item.strawberryjam");
    // No ReloadKey here: stepping frames lets the component apply its keys by itself, and that
    // path joins the label without a space.
    world.StepFrames(3);
    EXPECT_EQ(b.partTwoKey, "item.strawberry");
    EXPECT_EQ(first->text(), "Strawberry StrawberryJam");
}

TEST_F(TranslatorFixture, ProductWordsAreMatchedInTheCaseGiven) {
    engine::RichText* text = nullptr;
    // "JAM" in capitals matches no product word, so the key keeps its full spelling and no label
    // is set.
    Translator& t = Label(text, "item.strawberry", "item.strawberryJAM");
    t.ReloadKey();
    EXPECT_EQ(t.partTwoKey, "item.strawberryJAM");
    EXPECT_EQ(t.labelKey(), "");
}

TEST_F(TranslatorFixture, TheLabelIsChosenOnTheKeyBeforeItsWordsAreRemoved) {
    engine::RichText* text = nullptr;
    // "juice" wins over "jam" even though both are removed.
    Translator& t = Label(text, "item.strawberry", "item.jamjuice");
    // From "item.jamjuice" the label is picked first, while both words are still there. Cutting
    // both then leaves the bare prefix "item.".
    t.ReloadKey();
    EXPECT_EQ(t.labelKey(), "label.juice");
    EXPECT_EQ(t.partTwoKey, "item.");
}

TEST_F(TranslatorFixture, TheProductLabelFollowsALanguageChange) {
    engine::RichText* text = nullptr;
    Translator& t = Label(text, "item.strawberry", "item.strawberryjam");
    t.ReloadKey();
    // By now the second key has lost its product word, so the label must come from what the first
    // reload remembered. ChangeLanguage refreshes the text without another ReloadKey.
    lh->ChangeLanguage(static_cast<int>(LanguageType::German));
    EXPECT_EQ(text->text(), "Erdbeere Erdbeere Marmelade");
}

TEST_F(TranslatorFixture, ANewSecondKeyDropsTheOldLabel) {
    engine::RichText* text = nullptr;
    Translator& t = Label(text, "item.strawberry", "item.strawberryjam");
    t.ReloadKey();
    // "label.seed" holds no product word. The Jam label of the earlier key must not linger, either
    // in the text or in appendedString.
    t.partTwoKey = "label.seed";
    t.ReloadKey();
    EXPECT_EQ(text->text(), "Strawberry Seed");
    EXPECT_EQ(t.appendedString, "");
}

TEST_F(TranslatorFixture, AppendedTextOfTheCallerIsKept) {
    engine::RichText* text = nullptr;
    Translator& t = Label(text, "ui.inventory");
    // This suffix was set by the caller and not derived from a key, so a reload must leave it in
    // place, unlike a product label.
    t.appendedString = " (3)";
    t.ReloadKey();
    EXPECT_EQ(text->text(), "Inventory (3)");
}

TEST_F(TranslatorFixture, TwoPartPopupMakesABoldTitleLine) {
    engine::RichText* text = nullptr;
    Translator& t = Label(text, "ui.title", "ui.body");
    t.twoPartPopup = true;
    t.ReloadKey();
    EXPECT_EQ(text->text(), "<size=40><b>Title</b></size> <br> Body");
    // The popup flag is still set, but without a second key there is no body to separate, so the
    // title loses its markup.
    t.partTwoKey.clear();
    t.ReloadKey();
    EXPECT_EQ(text->text(), "Title");
}

TEST_F(TranslatorFixture, APlainTextIsPreferredToARichText) {
    auto& o = world.scene().CreateObject("Both");
    auto& plain = o.AddComponent<engine::PlainText>();
    auto& rich = o.AddComponent<engine::RichText>();
    // A marker text: if the reload wrote to the rich text as well, this value would be gone.
    rich.SetText("untouched");
    auto& t = o.AddComponent<Translator>();
    t.storeBaseKey = "ui.title";
    t.ReloadKey();
    EXPECT_EQ(plain.text(), "Title");
    EXPECT_EQ(rich.text(), "untouched");
}

TEST_F(TranslatorFixture, TheTextIsFoundAmongActiveChildrenNotTaggedNotificationText) {
    auto& parent = world.scene().CreateObject("Button");
    auto& badge = parent.CreateChild("Badge");
    // The badge is created first and would win a plain search in child order; its tag is what
    // rules it out. The hidden child is ruled out by being inactive, which leaves the third child.
    badge.SetTag("NotificationText");
    auto& badgeText = badge.AddComponent<engine::RichText>();
    auto& hidden = parent.CreateChild("Hidden");
    hidden.AddComponent<engine::RichText>();
    hidden.SetActive(false);
    auto& label = parent.CreateChild("Label");
    auto& labelText = label.AddComponent<engine::RichText>();
    auto& t = parent.AddComponent<Translator>();
    t.storeBaseKey = "ui.title";
    t.ReloadKey();
    // The component found is kept in tmpText, so the test can compare its address and not just its
    // words.
    EXPECT_EQ(t.tmpText.Get(), &labelText);
    EXPECT_EQ(labelText.text(), "Title");
    EXPECT_EQ(badgeText.text(), "");
}

TEST_F(TranslatorFixture, NoTargetIsAnErrorNamingTheObject) {
    auto& o = world.scene().CreateObject("Bare");
    // The object has neither a text nor a hover control, and no children to search.
    auto& t = o.AddComponent<Translator>();
    t.storeBaseKey = "ui.title";
    engine::LogCapture log;
    t.ReloadKey();
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Bare has null texts"));
}

TEST_F(TranslatorFixture, AHoverOfABoundActionShowsTheKeyBeforeItsText) {
    auto& saves = world.scene().CreateObject("Saves").AddComponent<SaveManager>();
    // The hover prefix depends on the save service's key bindings, so the static instance is set
    // by hand for this test and cleared again at the end.
    SaveManager::instance = engine::Ref<SaveManager>(&saves);
    saves.key_inventory.KeyName = "I";
    saves.key_inventory.keycode = engine::KeyCode::I;

    auto& o = world.scene().CreateObject("InventoryButton");
    auto& hover = o.AddComponent<ButtonHover>();
    // The id links the control to key_inventory; the binding's KeyName supplies the "I" shown in
    // brackets.
    hover.id = KeyID::inventory;
    auto& t = o.AddComponent<Translator>();
    t.storeBaseKey = "ui.inventory";
    t.ReloadKey();
    EXPECT_EQ(hover.hoverText, "(I) Inventory");

    // The same action without a key: no prefix.
    saves.key_inventory.keycode = engine::KeyCode::None;
    t.ReloadKey();
    EXPECT_EQ(hover.hoverText, "Inventory");

    // A control that stands for no action: no prefix either.
    saves.key_inventory.keycode = engine::KeyCode::I;
    hover.id = KeyID::none;
    t.ReloadKey();
    EXPECT_EQ(hover.hoverText, "Inventory");
    // The static outlives the scene, so it is cleared before the fixture's world goes away and the
    // next test starts.
    SaveManager::instance = nullptr;
}

TEST_F(TranslatorFixture, AHoverTakesTheTextUnlessAskedForBoth) {
    auto& o = world.scene().CreateObject("Button");
    auto& hover = o.AddComponent<ButtonHover>();
    auto& rich = o.AddComponent<engine::RichText>();
    rich.SetText("untouched");
    auto& t = o.AddComponent<Translator>();
    t.storeBaseKey = "ui.inventory";
    t.ReloadKey();
    EXPECT_EQ(hover.hoverText, "Inventory");
    EXPECT_EQ(rich.text(), "untouched");

    // With both wanted, the rich text is written too. Before this, the hover alone had taken the
    // translation.
    t.bothTextNHover = true;
    t.ReloadKey();
    EXPECT_EQ(rich.text(), "Inventory");

    // A marker for the text-only case: the hover must keep it while the rich text changes.
    hover.hoverText = "kept";
    t.bothTextNHover = false;
    t.textOnly = true;
    // German makes the new text "Inventar" differ from the "Inventory" already there, so an update
    // that did not happen would be noticed.
    lh->curSelectedLanguage = LanguageType::German;
    t.ReloadKey();
    EXPECT_EQ(hover.hoverText, "kept");
    EXPECT_EQ(rich.text(), "Inventar");
}

TEST_F(TranslatorFixture, WithoutALanguageServiceTextsStayAsTheyAre) {
    engine::RichText* text = nullptr;
    Translator& t = Label(text, "ui.title");
    text->SetText("as built");
    engine::Destroy(lh->object());
    // The frame lets the destruction take effect; the assertion after it confirms that the service
    // is gone before the reload is tried.
    world.StepFrame();
    ASSERT_EQ(LanguageHandler::Instance(), nullptr);
    t.ReloadKey();
    EXPECT_EQ(text->text(), "as built");
    // Asking for the text without a service gives an empty string, not the key.
    EXPECT_EQ(t.ReturnKey(), "");
}

/*
 * Checks the translation table from raw text to the texts on screen. A handler cuts its
 * tab-separated table into cells when its object becomes active, takes the number of columns from
 * the first line, and then looks texts up by key and selected language. Translator components hold
 * a key, and changing the language rewrites their RichText and stores the choice in Prefs. Column
 * 0 is the key and column n is the language with number n, which many expected values rest on. The
 * order matters in each test: a stored preference and the table must be in place before the
 * handler wakes.
 */
#include "game/interface/LanguageHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/Translator.h"

namespace {

using engine::LogLevel;

// A handler made with its table already set, so creation reads that table.
LanguageHandler& MakeHandler(engine::TestWorld& world, std::string table) {
    auto& o = world.scene().CreateObject("Language");
    // An inactive object holds back the component's wake-up. Without this the handler would wake
    // inside AddComponent, before its table is set.
    o.SetActive(false);
    auto& lh = o.AddComponent<LanguageHandler>();
    lh.fullTranslation = std::move(table);
    // The table is read during this call, so tests can look texts up at once without stepping a
    // frame.
    o.SetActive(true);
    return lh;
}

// key, English, Chinese, German.
const char* kTable =
    "key\tEnglish\tChinese\tGerman\n"
    "ui.hello\tHello\tNiHao\tHallo\n"
    "UI.Bye\tBye\tZaiJian\tTschuess\n";

}  // namespace

TEST(LanguageHandlerTable, ColumnsComeFromTheFirstLineAndTheFirstLineIsARow) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, kTable);
    EXPECT_TRUE(lh.started);
    EXPECT_EQ(lh.columnCount(), 4);
    // The 12 cells of three lines plus the empty one after the last line feed make 13, and 13 / 4
    // leaves 3 whole rows.
    EXPECT_EQ(lh.rowCount(), 3u);
    // The header is stored like any other row, so its first cell is a key and the language name is
    // its text.
    EXPECT_EQ(lh.GetTranslation("key"), "English");
    EXPECT_EQ(lh.GetTranslation("ui.hello"), "Hello");
}

TEST(LanguageHandlerTable, CellsAreCutAtTabAndLineFeedAndAPartialLastRowIsIgnored) {
    engine::TestWorld world;
    // 2 columns; the cells are k, v, a, b, c: two rows, "c" left over.
    auto& lh = MakeHandler(world, "k\tv\na\tb\nc");
    EXPECT_EQ(lh.rowCount(), 2u);
    EXPECT_EQ(lh.GetTranslation("a"), "b");
    engine::LogCapture log;
    EXPECT_EQ(lh.GetTranslation("c"), "");
    // The 1 after the c is the number of the selected language, English, appended to the key that
    // was looked up.
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "missing translation for key, (c1)"));
}

TEST(LanguageHandlerTable, AMissingCellShiftsEveryLaterRow) {
    engine::TestWorld world;
    // The second row lacks its text: its key's text becomes the next row's key.
    auto& lh = MakeHandler(world, "k\tv\nfirst\nsecond\tS\nthird\tT\n");
    // The table is cut by counting cells, not lines. The rows become (k, v), (first, second), (S,
    // third) and (T, empty), so one gap spoils everything after it.
    EXPECT_EQ(lh.GetTranslation("first"), "second");
    EXPECT_EQ(lh.GetTranslation("s"), "third");
    // 8 cells with the empty one after the last LF: the last row is "T" with an empty text.
    EXPECT_EQ(lh.rowCount(), 4u);
    // The table has a capital T here: key cells are stored in lower case, while text cells keep
    // their case.
    EXPECT_EQ(lh.Cell(3, 0), "t");
    EXPECT_EQ(lh.GetTranslation("t"), "");
}

TEST(LanguageHandlerTable, CarriageReturnsStayInTheCellAndLeaveOnLookup) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, "k\tv\r\nhello\tHi\r\n");
    // Only tabs and line feeds cut cells, so with Windows line ends the last column keeps its
    // carriage return.
    EXPECT_EQ(lh.Cell(1, 1), "Hi\r");
    EXPECT_EQ(lh.GetTranslation("hello"), "Hi");
    // The reverse lookup compares the cell as written.
    EXPECT_THROW(lh.GetKey("Hi"), std::out_of_range);
    // The reverse lookup works only with the exact cell text, so a caller holding the displayed
    // "Hi" does not find the key in such a table.
    EXPECT_EQ(lh.GetKey("Hi\r"), "hello");
}

TEST(LanguageHandlerTable, FewerThanTwoColumnsAddsNothingButStillStarts) {
    engine::TestWorld world;
    // No tab in the first line means a single column, which holds keys but no texts. No row is
    // stored, yet the handler still counts as started.
    auto& lh = MakeHandler(world, "just keys\nnothing else\n");
    EXPECT_TRUE(lh.started);
    EXPECT_EQ(lh.rowCount(), 0u);
}

TEST(LanguageHandlerTable, ADuplicateKeyKeepsTheFirstRowAndTheRestOfTheTable) {
    engine::TestWorld world;
    // Has to exist before the handler, since the duplicate is reported while the table is being
    // read.
    engine::LogCapture log;
    auto& lh = MakeHandler(world, "key\tEnglish\nui.a\tFirst\nUI.A\tSecond\nui.b\tAfter\n");
    EXPECT_TRUE(lh.started);
    // "UI.A" becomes "ui.a" and so collides with the row before it. The first text wins, and
    // reading goes on to ui.b instead of stopping at the clash.
    EXPECT_EQ(lh.GetTranslation("ui.a"), "First");
    EXPECT_EQ(lh.GetTranslation("ui.b"), "After");
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "duplicate translation key (ui.a)"));
}

TEST(LanguageHandlerTable, KeysEndingInDigitsDoNotCollideAcrossLanguages) {
    engine::TestWorld world;
    // "k1" in English and "k" in language 11 would both read "k11" as joined text.
    std::string header = "key";
    std::string k1 = "k1";
    std::string k = "k";
    // The loop number is both the column and the language, so a cell such as "k-11" shows in its
    // text which row and which language a lookup really hit.
    for (int c = 1; c <= 11; ++c) {
        header += "\tL" + std::to_string(c);
        k1 += "\tk1-" + std::to_string(c);
        k += "\tk-" + std::to_string(c);
    }
    auto& lh = MakeHandler(world, header + "\n" + k1 + "\n" + k + "\n");
    EXPECT_EQ(lh.rowCount(), 3u);
    EXPECT_EQ(lh.GetTranslation("k1"), "k1-1");
    // Setting the field is enough for lookups, since the language is read on each call. The value
    // is 11, the last column built above.
    lh.curSelectedLanguage = LanguageType::Polish;
    EXPECT_EQ(lh.GetTranslation("k"), "k-11");
    EXPECT_EQ(lh.GetTranslation("k1"), "k1-11");
}

TEST(LanguageHandlerLookup, AnyCaseFindsTheSameEntry) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, kTable);
    // The lookup key is lowered just as the stored keys are, so case may differ on either side.
    EXPECT_EQ(lh.GetTranslation("UI.HELLO"), "Hello");
    EXPECT_EQ(lh.GetTranslation("ui.bye"), "Bye");  // the table key was written with capitals
    lh.curSelectedLanguage = LanguageType::German;
    EXPECT_EQ(lh.GetTranslation("Ui.Bye"), "Tschuess");
}

TEST(LanguageHandlerLookup, BeforeTheTableIsReadEveryLookupIsEmptyAndSilent) {
    engine::TestWorld world;
    auto& o = world.scene().CreateObject("Language");
    // Stays inactive for the whole test, so the table is never read and started stays false.
    o.SetActive(false);
    auto& lh = o.AddComponent<LanguageHandler>();
    engine::LogCapture log;
    EXPECT_FALSE(lh.started);
    EXPECT_EQ(lh.GetTranslation("ui.hello"), "");
    EXPECT_EQ(lh.GetTranslation(""), "");
    // Texts asked for before the start must not fill the log with warnings about keys that may
    // well be in the table.
    EXPECT_TRUE(log.Entries().empty());
}

TEST(LanguageHandlerLookup, AMissingEntryWarnsWithTheEntryKeyAndGivesEmptyText) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, kTable);
    lh.curSelectedLanguage = LanguageType::German;
    engine::LogCapture log;
    EXPECT_EQ(lh.GetTranslation("UI.Nothing"), "");
    // The entry is the lowered key followed by the language number, here "ui.nothing" and 3 for
    // German.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GetTranslation(): missing translation for key, (ui.nothing3)"));
    // A language the table has no column for is missing too, not out of range.
    lh.curSelectedLanguage = LanguageType::Hungarian;
    // Hungarian is number 15, while this table ends at column 3, so the lookup must not index the
    // row with the language number unchecked.
    EXPECT_EQ(lh.GetTranslation("ui.hello"), "");
}

TEST(LanguageHandlerLookup, GetKeyFindsEnglishFirstAndFailsForUnknownText) {
    engine::TestWorld world;
    // "Same" is the English text of ui.later and the German text of ui.first: English wins.
    auto& lh = MakeHandler(world, "key\tEnglish\tChinese\tGerman\nui.first\tOne\tYi\tSame\nui.later\tSame\tEr\tZwei\n");
    engine::LogCapture log;
    // All English texts are searched before any other language. Going row by row would have met
    // the German "Same" of ui.first sooner.
    EXPECT_EQ(lh.GetKey("Same"), "ui.later");
    // A successful reverse lookup is logged as a warning too, so such a line is no sign of
    // failure.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Key given from string(Same) = ui.later"));
    EXPECT_EQ(lh.GetKey("Yi"), "ui.first");
    // Unlike GetTranslation, which returns an empty text, GetKey throws when nothing matches, so
    // callers must be ready for it.
    EXPECT_THROW(lh.GetKey("Nobody"), std::out_of_range);
}

TEST(LanguageHandlerPreference, StoredValuesOutsideTheLanguagesBecomeEnglishAndAreWrittenBack) {
    struct Case {
        int stored;
        LanguageType expected;
    };
    // The valid numbers run from 1 to 15. The cases take both ends from outside, 0 and 16, a
    // negative one, and two valid values that must survive unchanged.
    for (Case c : {Case{0, LanguageType::English}, Case{16, LanguageType::English}, Case{-3, LanguageType::English},
                   Case{15, LanguageType::Hungarian}, Case{3, LanguageType::German}}) {
        // Each case needs its own world, because a second handler in the same world would give way
        // to the first.
        engine::TestWorld world;
        // Must come before the handler is made, which reads the preference as it wakes.
        engine::Prefs::SetInt(LanguageHandler::LANGUAGE_KEY, c.stored);
        auto& lh = MakeHandler(world, kTable);
        EXPECT_EQ(lh.curSelectedLanguage, c.expected) << c.stored;
        // The fallback of -99 cannot be mistaken for a language, so the check fails if nothing was
        // written.
        EXPECT_EQ(engine::Prefs::GetInt(LanguageHandler::LANGUAGE_KEY, -99), static_cast<int>(c.expected)) << c.stored;
    }
}

TEST(LanguageHandlerPreference, NoStoredValueReadsEnglish) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, kTable);
    EXPECT_EQ(lh.curSelectedLanguage, LanguageType::English);
    EXPECT_EQ(engine::Prefs::GetInt(LanguageHandler::LANGUAGE_KEY, -99), 1);
}

TEST(LanguageHandlerPreference, ChangingToNullStoresEnglishInsteadOfBlankingEveryText) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, kTable);
    auto& label = world.scene().CreateObject("Label");
    auto& text = label.AddComponent<engine::RichText>();
    auto& tr = label.AddComponent<Translator>();
    tr.storeBaseKey = "ui.hello";
    for (int bad : {0, 16, -3}) {
        // Goes through the same correction as a stored value: 0, 16 and -3 each end as English,
        // number 1, in the field and in Prefs, and the label is still filled.
        lh.ChangeLanguage(bad);
        EXPECT_EQ(lh.curSelectedLanguage, LanguageType::English) << bad;
        EXPECT_EQ(engine::Prefs::GetInt(LanguageHandler::LANGUAGE_KEY), 1) << bad;
        EXPECT_EQ(text.text(), "Hello") << bad;
    }
}

TEST(LanguageHandlerChange, ChangeLanguageRewritesEveryTranslatedTextInactiveOnesIncluded) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, kTable);
    auto& shown = world.scene().CreateObject("Shown");
    auto& shownText = shown.AddComponent<engine::RichText>();
    shown.AddComponent<Translator>().storeBaseKey = "ui.hello";
    auto& hidden = world.scene().CreateObject("Hidden");
    auto& hiddenText = hidden.AddComponent<engine::RichText>();
    hidden.AddComponent<Translator>().storeBaseKey = "ui.bye";
    // An inactive object gets no frame updates, so its text is only right later if the change
    // reaches it directly.
    hidden.SetActive(false);
    auto& kept = world.scene().CreateObject("Kept");
    auto& keptText = kept.AddComponent<engine::RichText>();
    keptText.SetText("as typed");
    auto& keptTr = kept.AddComponent<Translator>();
    keptTr.storeBaseKey = "ui.hello";
    // Ignoring translators keep the typed text even though their key has a translation.
    keptTr.ignore = true;

    // No frame is stepped after this, so the texts have to be rewritten before the call returns.
    lh.ChangeLanguage(3);
    EXPECT_EQ(lh.curSelectedLanguage, LanguageType::German);
    EXPECT_EQ(engine::Prefs::GetInt(LanguageHandler::LANGUAGE_KEY), 3);
    EXPECT_EQ(shownText.text(), "Hallo");
    EXPECT_EQ(hiddenText.text(), "Tschuess");
    EXPECT_EQ(keptText.text(), "as typed");
}

TEST(LanguageHandlerChange, ATranslatorWithoutAKeyIsReportedByItsObject) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, kTable);
    auto& o = world.scene().CreateObject("Nameless");
    o.AddComponent<engine::RichText>();
    o.AddComponent<Translator>();
    engine::LogCapture log;
    // A translator without a key gives two warnings: one names the object, so that it can be found
    // in the scene, and one comes from the reload itself.
    lh.SelectLanguage();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BaseKey null on obj: Nameless"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ReloadKey() : null keys"));
}

TEST(LanguageHandlerChange, ADirectChangeIsAppliedOnTheNextFrame) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, kTable);
    auto& o = world.scene().CreateObject("Label");
    auto& text = o.AddComponent<engine::RichText>();
    o.AddComponent<Translator>().storeBaseKey = "ui.hello";
    world.StepFrames(3);  // the binding's first application
    EXPECT_EQ(text.text(), "Hello");
    // Writes the field without ChangeLanguage, so nothing happens until the next frame notices the
    // new value, rewrites the texts and stores 2.
    lh.curSelectedLanguage = LanguageType::Chinese;
    world.StepFrame();
    EXPECT_EQ(text.text(), "NiHao");
    EXPECT_EQ(engine::Prefs::GetInt(LanguageHandler::LANGUAGE_KEY), 2);
}

TEST(LanguageHandlerSingleton, TheFirstHandlerStaysAndLaterOnesAreDestroyed) {
    engine::TestWorld world;
    auto& first = MakeHandler(world, kTable);
    auto& second = MakeHandler(world, "key\tOther\n");
    EXPECT_EQ(LanguageHandler::Instance(), &first);
    // Taken while the second handler is still there. After the frame only this reference may be
    // asked about it, as the plain one would then dangle.
    engine::Ref<LanguageHandler> later(&second);
    world.StepFrame();
    EXPECT_FALSE(later.IsAlive());
    EXPECT_EQ(LanguageHandler::Instance(), &first);
}

TEST(LanguageHandlerKeys, CropNameIdFromThePlantRecordName) {
    // The part between the underscores is used, or the whole name if there are none. It is
    // lowered, spaces go, and a trailing "Tree" is dropped: "Apple Tree" gives "apple", "Big Oak"
    // gives "bigoak". Coffee is an exception and maps to "coffeebean".
    EXPECT_EQ(LanguageHandler::GetCropNameID("Plant_Apple Tree_Grown"), "item.apple");
    EXPECT_EQ(LanguageHandler::GetCropNameID("Crop_Coffee"), "item.coffeebean");
    EXPECT_EQ(LanguageHandler::GetCropNameID("Carrot"), "item.carrot");
    EXPECT_EQ(LanguageHandler::GetCropNameID("Tree_Big Oak"), "item.bigoak");
}

TEST(LanguageHandlerDiagnostics, TheMissingCharacterCheckShowsEveryTextOnce) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, kTable);
    {
        // Lives only in this block, so the failed first run cannot satisfy the checks made on the
        // second one.
        engine::LogCapture log;
        lh.CheckForMissingCharacters();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Cant Find A Canvas, Exited Early"));
    }
    auto& canvasObject = world.scene().CreateObject<engine::RectTransform>("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    engine::LogCapture log;
    lh.CheckForMissingCharacters();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Check All texts"));
    // The list runs row by row and leaves out the key column, so it opens with the three language
    // names of the header and goes on with "Hello".
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Info, "Strings Checked = English, Chinese, German, Hello"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "FinishedCheckingTexts"));
    world.StepFrame();
    // The text object made for the check is temporary and must be gone from the canvas after one
    // frame.
    EXPECT_EQ(canvasObject.FindChild("TextCheck"), nullptr);
}

TEST(LanguageHandlerLookup, GetKeyGivesAKeyEndingInADigitWhole) {
    engine::TestWorld world;
    auto& lh = MakeHandler(world, "key\tEnglish\tChinese\nui.slot12\tTwelve\tShi'er\n");
    // Entries carry the language number after the key, so this one reads "ui.slot121" in English.
    // Only that number may come off: dropping every trailing digit would give "ui.slot".
    EXPECT_EQ(lh.GetKey("Twelve"), "ui.slot12");
    EXPECT_EQ(lh.GetKey("Shi'er"), "ui.slot12");
}

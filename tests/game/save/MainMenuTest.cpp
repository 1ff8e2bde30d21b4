// The main menu: the settings put back at its start, the slot panels' texts, the camera glide,
// the first start, choosing and deleting slots, the splash, and the old text saves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "SaveFarm.h"
#include "SaveTestElements.h"
#include "SaveTestRecords.h"
#include "engine/core/LogCapture.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/interface/CloudTransitions.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/SplashScreenHandler.h"
#include "game/interface/Translator.h"
#include "game/save/SaveRecordsJson.h"
#include "game/save/SaveSerializer.h"
#include "game/world/AudioManager.h"

namespace {

using namespace savetest;
using engine::KeyCode;
using engine::LogCapture;
using engine::LogLevel;

// A made-up rotation table for the old saves: letters, digits and punctuation, 78 of them.
const std::string kTestTable = "ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba9876543210!#$%&()*+,-./:;<";

// The table is static, so it outlives any one test. The destructor clears it again, and the tests
// that expect decoding to fail for want of a table depend on that.
struct TestTable {
    TestTable() { SaveManager::rot39Table = kTestTable; }
    ~TestTable() { SaveManager::rot39Table.reset(); }
};

// The old encoded form of a record, as the old writer made it: the JSON rotated, as UTF-8 bytes
// in hexadecimal with " 00 " between them (its Base64 step and the reader's undo each other).
std::string EncodeOldTextSave(const R::SaveObject& record) {
    // The calls nest, so Rot39 is applied first, then Rot47, and Rot13 last. A reader has to undo
    // them from the outside in, and changing the order here would give text it cannot read back.
    const std::string rotated =
        SaveManager::Rot13(SaveManager::Rot47(SaveManager::Rot39(SaveRecordsJson::Write(record))));
    std::string hex;
    // Room for two hexadecimal digits and the terminator.
    char pair[3];
    for (std::size_t i = 0; i < rotated.size(); ++i) {
        // Without the cast a UTF-8 byte above 0x7f could be passed as a negative number: 0xc3
        // would print as FFFFFFC3 and be cut to "FF".
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(rotated[i]));
        // The separator goes before every byte except the first, so "J{" becomes "4A 00 7B" with
        // nothing trailing.
        if (i) hex += " 00 ";
        hex += pair;
    }
    return hex;
}

std::string TextOf(engine::SceneObject* ob) {
    const engine::RichText* t = ob ? ob->GetComponent<engine::RichText>() : nullptr;
    return t ? t->text() : std::string("<none>");
}
std::string TranslatorKeyOf(engine::SceneObject* ob) {
    const Translator* t = ob ? ob->GetComponent<Translator>() : nullptr;
    return t ? t->storeBaseKey : std::string("<none>");
}

// What slot panel i shows: the farm's name (empty when the slot shows no farm) and the key of
// its empty text.
struct PanelView {
    bool filled = false;
    bool trash = false;
    std::string name, workers, time, progress, size, emptyKey;
};
// Reads the panel afresh on each call, which lets it serve inside StepUntil conditions. The holder
// and the trashcan are dereferenced unchecked, so the panel must have both; a slot outside the
// list throws from at(). The texts are read even while the holder is inactive, so check filled
// before relying on them.
PanelView Panel(TinyFarm& farm, int i) {
    engine::SceneObject& panel = *Save(farm).saveSlotsRef.at(static_cast<std::size_t>(i)).Get();
    engine::SceneObject* holder = panel.FindChild("MainSection/InnerBack/HolderOfFilledSlot");
    PanelView v;
    v.filled = holder->activeSelf();
    v.trash = panel.FindChild("Trashcan")->activeSelf();
    v.name = TextOf(holder->FindChild("SaveslotText"));
    v.workers = TextOf(holder->FindChild("GuyNumberSection/Value"));
    v.time = TextOf(holder->FindChild("TimeSection/Value"));
    v.progress = TextOf(holder->FindChild("ProgressSection/Value"));
    v.size = TextOf(holder->FindChild("InfoPanel/SizeText"));
    v.emptyKey = TranslatorKeyOf(panel.FindChild("MainSection/InnerBack/EmptySlotText"));
    return v;
}

// Slot 0 has no number in its name: 0 gives mainsaveEn.dat and 2 gives 2_mainsaveEn.dat. The
// record is encoded with the key for this folder, so the farm that reads it has to use the same
// folder as its dataDir.
void WriteSlotFile(const std::filesystem::path& folder, int slot, const R::SaveObject& record) {
    const std::string name = (slot == 0 ? std::string() : std::to_string(slot) + "_") + "mainsaveEn.dat";
    engine::Files::ReplaceAtomically(folder / name, SaveFileFormat::Encode(record, savetest::KeyOf(folder)));
}

// Used as a condition while the scene is being reloaded, so it has to tolerate a missing menu
// object or SaveManager instance. An active menu is not enough: the manager must not have started
// and no slot may be selected.
bool OnMenu(TinyFarm& farm) {
    engine::SceneObject* menu = farm.manager().mainMenu.Get();
    return menu && menu->activeSelf() && !farm.manager().Started() && SaveManager::instance &&
           SaveManager::instance->currentSaveSlotSelected == SaveManager::kNoSlot;
}

// ---------------------------------------------------------------- the settings record

TEST(MainMenuSettings, SavedVolumesComeBackAsTheSlidersTakeThem) {
    // Zero and negative values are taken as decibels: -6 gives 10^(-6/20) = 0.501187 and -80 gives
    // 0.0001. Positive values are already linear and pass through, capped at 1, so 1.7 becomes 1.
    const std::pair<float, float> cases[] = {{0.0f, 1.0f},        {-6.0f, 0.501187f}, {-80.0f, 0.0001f},
                                             {0.0001f, 0.0001f},  {0.4f, 0.4f},       {1.7f, 1.0f}};
    for (const auto& [saved, expected] : cases) EXPECT_NEAR(SaveManager::SavedVolume(saved), expected, 1e-6f) << saved;
}

TEST(MainMenuSettings, TheRecordsFlagsKeysAndVolumesAreApplied) {
    TinyFarm farm;
    Manager& m = farm.manager();
    SaveManager& save = Save(farm);
    // Set to something other than the record's 4, so that an index left alone can be told from one
    // that was applied.
    m.saveFPSIndex = 2;
    R::SaveObject o;
    o.savedFPS = false;
    o.saveFPSIndex = 4;
    o.saveTutorial_axeExpandDone = true;
    // The middle of the slider's range cannot be altered by clamping, so the exact value can be
    // expected back.
    const float scale = (m.Settings_UiScale->minValue() + m.Settings_UiScale->maxValue()) / 2.0f;
    o.saveUIScale = scale;
    o.savekey_axetool = static_cast<int>(KeyCode::Z);
    o.savekey_sickletool = static_cast<int>(KeyCode::Y);
    o.savekey_inventory = 99999;  // not a key
    o.savekey_journal = 0;
    o.saveMasterVol = -80.0f;
    o.saveMusicVol = 0.3f;
    LogCapture log;
    SaveManager::LoadMainMenuStuff(m, o);
    EXPECT_EQ(m.saveFPSIndex, 2) << "savedFPS clear keeps the index";
    EXPECT_TRUE(m.tutorial_axeExpandDone);
    EXPECT_TRUE(m.mainLoaded);
    EXPECT_FLOAT_EQ(m.Settings_UiScale->value(), scale);
    EXPECT_EQ(save.key_axeTool.keycode, KeyCode::Z);
    EXPECT_EQ(save.key_sickleTool.keycode, KeyCode::Y);
    EXPECT_EQ(save.key_inventory.keycode, KeyCode::I);
    EXPECT_EQ(save.key_journal.keycode, KeyCode::J);
    EXPECT_EQ(save.key_journal.KeyName, "J");
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "the saved key code 99999 is not a key"));
    // The message carries both the linear volume that was applied and the decibel value from the
    // record.
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "master vol = 0.0001, original:-80"));
    EXPECT_NEAR(AudioManager::instance()->masterVol, 0.0001f, 1e-7f);
    EXPECT_FLOAT_EQ(AudioManager::instance()->musicVol, 0.3f);

    // The same record with only this flag changed shows that the flag alone decides whether the
    // saved index is used.
    o.savedFPS = true;
    SaveManager::LoadMainMenuStuff(m, o);
    EXPECT_EQ(m.saveFPSIndex, 4);
}

// The display refresh throws partway through the loading. The exception is caught and logged,
// mainLoaded is still set, and the scale, keys and volumes, which come after the refresh, keep
// their old values.
TEST(MainMenuSettings, NoRecordChangesNothingAndAFailingDisplayRefreshSkipsTheRest) {
    struct BrokenDisplay : Manager {
        void CheckFPS() override { throw std::runtime_error("no display"); }
    };
    TinyFarm farm({.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<BrokenDisplay>(); }});
    Manager& m = farm.manager();
    // Cleared by hand, so that a call without a record can be seen to leave it alone.
    m.mainLoaded = false;
    SaveManager::LoadMainMenuStuff(m, std::nullopt);
    EXPECT_FALSE(m.mainLoaded);

    const float scale = m.Settings_UiScale->value();
    R::SaveObject o;
    // Halfway between the minimum and the current value: within the slider's range, yet different
    // from the current value unless that is already the minimum. Had the scale been applied, the
    // check below would notice.
    o.saveUIScale = (m.Settings_UiScale->minValue() + scale) / 2.0f;
    o.savekey_shop = static_cast<int>(KeyCode::Z);
    o.saveSFXVol = 0.25f;
    LogCapture log;
    SaveManager::LoadMainMenuStuff(m, o);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Error in loading @ (Window Width & Height Set): no display"));
    EXPECT_TRUE(m.mainLoaded);
    EXPECT_FLOAT_EQ(m.Settings_UiScale->value(), scale);
    EXPECT_EQ(Save(farm).key_shop.keycode, KeyCode::B);
    EXPECT_FLOAT_EQ(AudioManager::instance()->sfxVol, 1.0f);
}

// ---------------------------------------------------------------- slot panel texts and the glide

TEST(SlotPanelTexts, SizesPlayTimesAndProgress) {
    // The unit changes only above 1048576 bytes, so exactly that many still read as 1024 KB.
    // Megabytes are rounded up to the next tenth, which is why one byte more already shows 1.1 MB.
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {1536, "2 KB"}, {1200000, "1.2 MB"}, {1048576, "1024 KB"}, {1048577, "1.1 MB"}, {0, "0 KB"}};
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(SaveManager::SizeText(bytes), text) << bytes;
    // The largest unit picks the form. 3725 seconds are 1 h 2 min 5 s, and the hour form drops the
    // seconds. Hours do not wrap at 24, and a negative time counts as zero.
    const std::pair<double, const char*> times[] = {
        {3725.0, "1h:02m"}, {59.0, "59s"}, {60.0, "01m:00s"}, {25.5 * 3600.0, "25h:30m"}, {303.0, "05m:03s"}, {-4.0, "00s"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(SaveManager::PlayTimeText(seconds), text) << seconds;
    // The expected 30 matches 5 + 4 out of 20 + 10. With nothing to count the result is 0, so the
    // empty totals must not reach a division.
    EXPECT_EQ(SaveManager::ProgressPercent(20, 5, 10, 4), 30);
    EXPECT_EQ(SaveManager::ProgressPercent(0, 0, 0, 0), 0);
}

// The slot number is a prefix that slot 0 lacks, and an autosave puts its own prefix before that
// number. The tests that write files by hand rely on these names.
TEST(SlotPanelTexts, TheFilesAreNamedAfterTheScene) {
    TinyFarm farm;
    const SaveManager& save = Save(farm);
    const std::string dir = farm.dataDir().string();
    EXPECT_EQ(save.SlotFilePath(0), dir + "/mainsaveEn.dat");
    EXPECT_EQ(save.SlotFilePath(1), dir + "/1_mainsaveEn.dat");
    EXPECT_EQ(save.SlotFilePath(2), dir + "/2_mainsaveEn.dat");
    EXPECT_EQ(save.SettingsFilePath(), dir + "/main_mainsaveEn.dat");
    EXPECT_EQ(save.SlotTextPath(1), dir + "/1_mainsave.txt");
    EXPECT_EQ(save.SlotAutosavePath(2), dir + "/autosave_2_mainsave.txt");
}

TEST(MainMenuCamera, TheGlideFromFourUnitsEndsInTwentySteps) {
    TinyFarm farm;
    engine::Transform& camera = farm.scene().CreateObject("GlidingCamera").transform();
    const engine::Vec3 target(2.0f, 3.0f, -10.0f);
    camera.SetPosition(target + engine::Vec3(4.0f, 0.0f, 0.0f));
    const engine::RoutineHandle glide =
        Save(farm).StartRoutine(SaveManager::MoveCamera(engine::Ref<engine::Transform>(camera), target, 0.02f));
    // Counts the frames in which the camera moved, not all frames, because the routine is given
    // its own interval of 0.02 and need not move on every frame. The limit of 600 ends the loop if
    // the glide never finishes.
    int steps = 0;
    engine::Vec3 last = camera.position();
    for (int frame = 0; frame < 600 && glide.IsRunning(); ++frame) {
        farm.Step();
        if (camera.position() != last) ++steps;
        last = camera.position();
    }
    EXPECT_FALSE(glide.IsRunning());
    EXPECT_EQ(steps, 20);
    EXPECT_LT((camera.position() - target).x, 0.00001f);
}

// ---------------------------------------------------------------- the menu start

TEST(MainMenuStart, WithoutSavesANewFarmBeginsInSlotZeroInTheSystemsLanguage) {
    const char* old = std::getenv("LC_ALL");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string kept = old ? old : "";
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    TinyFarm farm;
    farm.Step();
    // Put back before the checks, so that later tests see the environment they started with. A
    // variable that was unset has to be removed again, not set to an empty text.
    if (old) ::setenv("LC_ALL", kept.c_str(), 1);
    else ::unsetenv("LC_ALL");
    EXPECT_TRUE(farm.manager().Started());
    EXPECT_EQ(Save(farm).currentSaveSlotSelected, 0);
    EXPECT_TRUE(Save(farm).didntHaveLoadFileAtStart);
    EXPECT_FALSE(farm.manager().mainMenu->activeSelf());
    EXPECT_EQ(LanguageHandler::Instance()->CurrentLanguageType(), LanguageType::French);
}

// The text is not an encoded save, but the presence of the file is enough to bring up the menu
// instead of a new farm.
TEST(MainMenuStart, AnOldTextSaveAloneBringsUpTheMenu) {
    TempFolder folder;
    engine::Files::ReplaceAtomically(folder.path() / "mainsave.txt", std::string_view("{}"));
    TinyFarm farm({.dataDir = folder.path(), .openSlot = -1});
    farm.Step(3);
    EXPECT_TRUE(OnMenu(farm));
}

// There is no settings file and slots 0 and 1 are empty, so the interface scale on the menu can
// only have come from the record in slot 2.
TEST(MainMenuStart, OnlySlotTwoGivesTheSettingsAndItsPanel) {
    TempFolder folder;
    R::SaveObject o;
    o.playerSetFarmName = std::string("Two Acres");
    o.saveUIScale = 0.08f;
    o.savePlayTime = 3725.0;
    o.saveLittleGuysList = std::vector<R::SaveLittleGuyInfo>(3);
    WriteSlotFile(folder.path(), 2, o);
    TinyFarm farm({.dataDir = folder.path(), .openSlot = -1});
    // The panels are filled some frames after the start, so the test waits for the one slot that
    // has a save before looking at the others.
    StepUntil(farm, [&] { return Panel(farm, 2).filled; });
    EXPECT_TRUE(OnMenu(farm));
    EXPECT_FLOAT_EQ(farm.manager().Settings_UiScale->value(), 0.08f);
    for (int i : {0, 1}) {
        EXPECT_FALSE(Panel(farm, i).filled);
        EXPECT_FALSE(Panel(farm, i).trash);
        EXPECT_EQ(Panel(farm, i).emptyKey, "ui.saveslot.empty");
    }
    const PanelView two = Panel(farm, 2);
    EXPECT_TRUE(two.trash);
    EXPECT_EQ(two.name, "Two Acres");
    EXPECT_EQ(two.workers, "3");
    EXPECT_EQ(two.time, "1h:02m");
    EXPECT_EQ(two.progress, "0%");
    // The exact size depends on the encoding, so only the unit is compared.
    EXPECT_EQ(two.size.substr(two.size.size() - 2), "KB");
}

TEST(MainMenuStart, DeletingSlotOneRemovesItsFilesOnly) {
    TempFolder folder;
    WriteSlotFile(folder.path(), 0, R::SaveObject{});
    WriteSlotFile(folder.path(), 1, R::SaveObject{});
    engine::Files::ReplaceAtomically(folder.path() / "1_mainsave.txt", std::string_view("old"));
    TinyFarm farm({.dataDir = folder.path(), .openSlot = -1});
    StepUntil(farm, [&] { return Panel(farm, 1).filled; });
    SaveManager& save = Save(farm);
    // Slots are counted from zero in the code and from one on screen, so slot 1 is announced as 2.
    // The number has to be set first, as DeleteSaveFile takes no slot itself.
    save.SetDeletionNumber(1);
    EXPECT_EQ(save.deletionText->text(), LanguageHandler::Instance()->GetTranslation("ui.deletesaveslot") + " 2\"");
    save.DeleteSaveFile();
    StepUntil(farm, [&] { return !Panel(farm, 1).filled; });
    EXPECT_FALSE(engine::Files::Exists(save.SlotFilePath(1)));
    // The old text file must go too, since a text save left behind still counts as a save at the
    // next start.
    EXPECT_FALSE(engine::Files::Exists(save.SlotTextPath(1)));
    EXPECT_TRUE(engine::Files::Exists(save.SlotFilePath(0)));
    EXPECT_TRUE(Panel(farm, 0).filled);
}

TEST(MainMenuStart, AResetDuringASaveEndsTheSave) {
    TinyFarm farm;
    // DoSave returns while the save is still under way, and the assertion below makes sure of
    // that. The reset clears the flag at once, while the task itself is given two more frames to
    // complete.
    engine::Task<void> saved = SaveManager::DoSave(SaveManager::SaveType::Main, false);
    ASSERT_TRUE(SaveManager::saving);
    Save(farm).ResetSaveNReload();
    EXPECT_FALSE(SaveManager::saving);
    farm.Step(2);
    EXPECT_TRUE(saved.IsCompleted());
}

// ---------------------------------------------------------------- the splash

TEST(Splash, TheLogoRisesThenLogoAndBackgroundSlideOut) {
    TinyFarm farm;
    SplashScreenHandler& splash = *farm.scene().FindFirst<SplashScreenHandler>(true);
    // The timer is set directly to jump to a phase of the animation, so no real frames have to
    // pass.
    splash.waitTimer = 0.0f;
    splash.Step(0.0f);  // looks the logo's image up
    splash.Step(0.25f);
    EXPECT_NEAR(splash.logoTransform->anchoredPosition().y, -10.0f, 1e-4f);
    splash.waitTimer = 1.6f;
    splash.Step(0.1f);
    const float logoTravel = splash.targetX + 0.6f * splash.logoAdd;
    const float backgroundTravel = splash.targetX + 0.6f * splash.backgroundAdd;
    // The expected offsets are small shares of the full travel, 1/8 = 0.5^3 for the logo and 1/625
    // = 0.2^4 for the background, so the logo is well ahead. Both are negative because the two
    // move to the left.
    EXPECT_NEAR(splash.logoTransform->anchoredPosition().x, -logoTravel / 8.0f, 1e-2f);
    EXPECT_NEAR(splash.backgroundTransform->anchoredPosition().x, -backgroundTravel / 625.0f, 1e-2f);
    splash.Step(0.5f);
    EXPECT_TRUE(splash.done);
    EXPECT_FALSE(splash.object().activeSelf());
}

// ---------------------------------------------------------------- the main-menu scenario

TEST(MainMenuScenario, FarmsAreChosenLeftAndComeBackUnderTheClouds) {
    TempFolder folder;
    TinyFarm farm({.dataDir = folder.path(), .openSlot = -1, .achievements = true});
    farm.Step();
    ASSERT_TRUE(farm.manager().Started()) << "no save: a new farm in slot 0";

    // Back to the menu: both records are written, the scene reloads under the clouds and the
    // splash is skipped.
    farm.manager().QuitToMainMenu();
    // The condition asks for the manager, the SaveManager and the panel anew each time. The reload
    // replaces the scene's objects, so a reference taken before it must not be used afterwards.
    ASSERT_TRUE(StepUntil(farm, [&] { return OnMenu(farm) && Panel(farm, 0).filled; }, 900));
    EXPECT_TRUE(engine::Files::Exists(Save(farm).SlotFilePath(0)));
    EXPECT_TRUE(engine::Files::Exists(Save(farm).SettingsFilePath()));
    EXPECT_FALSE(SaveManager::resetingMap);
    EXPECT_FALSE(farm.manager().splashScreenHolder->activeSelf());
    // The clouds that came through the reload may exist beside the new scene's own for a while.
    // The result of the wait is not checked here because the next line reports the actual number.
    StepUntil(farm, [&] { return farm.scene().FindAll<CloudTransitions>(true).size() == 1; });
    EXPECT_EQ(farm.scene().FindAll<CloudTransitions>(true).size(), 1u) << "the clouds that came back are gone";

    // Slot 2: a new farm, planted and built on, and back.
    Save(farm).SetSaveFileNumber(2);
    ASSERT_TRUE(StepUntil(farm, [&] { return farm.manager().Started(); }, 900));
    EXPECT_EQ(Save(farm).currentSaveSlotSelected, 2);
    EXPECT_TRUE(Save(farm).didntHaveLoadFileAtStart);
    FillFarm(farm);
    farm.Step();
    // Has to be taken before quitting, since the farm is gone once the menu is back.
    R::SaveObject before = Snapshot(farm);
    farm.manager().QuitToMainMenu();
    ASSERT_TRUE(StepUntil(farm, [&] { return OnMenu(farm) && Panel(farm, 2).filled; }, 900));
    EXPECT_TRUE(Panel(farm, 0).filled);
    EXPECT_FALSE(Panel(farm, 1).filled);

    // Slot 2 again: the farm as it was left.
    Save(farm).SetSaveFileNumber(2);
    // Slot 2 now has a file, so the test waits for loaded as well as for the start; a snapshot
    // taken earlier could miss parts of the record.
    ASSERT_TRUE(StepUntil(farm, [&] { return Save(farm).loaded && farm.manager().Started(); }, 900));
    R::SaveObject after = Snapshot(farm);
    Unrestored(before);
    Unrestored(after);
    // Play time goes on between the two snapshots, so it is made equal on both sides before the
    // comparison.
    before.savePlayTime = after.savePlayTime = 0.0;
    // The clocks run on while the clouds cover the way back: the machines' fill timers and the
    // farm's lifetime.
    for (R::SaveObject* o : {&before, &after}) {
        // The lists are dereferenced without a check, so both snapshots must hold them.
        for (R::SaveBuildingInfo& b : *o->saveBuildingInfoDatasList) b.special_FillTimer = 0.0f;
        for (R::AchieveStat& stat : *o->saveAchievementStats)
            if (stat.statToTrack == static_cast<std::int32_t>(AchievementStat::lifetime)) stat.currentStat = 0;
    }
    // Element by element, so a failure names what came back changed.
    EXPECT_EQ(DifferingElements(before, after), std::vector<int>{});
    EXPECT_EQ(before, after);
}

TEST(MainMenuScenario, AnUnreadableSlotSaysSoAndChoosingItComesBack) {
    TempFolder folder;
    WriteSlotFile(folder.path(), 0, R::SaveObject{});
    WriteSlotFile(folder.path(), 2, R::SaveObject{});
    // 300 equal bytes that do not form a valid container.
    const std::vector<std::uint8_t> bad(300, 0x7e);
    engine::Files::ReplaceAtomically(folder.path() / "1_mainsaveEn.dat", bad);
    TinyFarm farm({.dataDir = folder.path(), .openSlot = -1});
    // Slot 1 never becomes filled, so the readable slot 2 serves as the sign that the panels have
    // been brought up to date.
    StepUntil(farm, [&] { return Panel(farm, 2).filled; });
    EXPECT_TRUE(Panel(farm, 0).filled);
    EXPECT_FALSE(Panel(farm, 1).filled);
    // The trashcan stays available, so the player can still delete a save that cannot be read.
    EXPECT_TRUE(Panel(farm, 1).trash);
    EXPECT_EQ(Panel(farm, 1).emptyKey, "ui.saveslot.unreadable");

    Save(farm).SetSaveFileNumber(1);
    // Two waits, in the order things happen: first the flag for the message card is raised, then
    // the menu is back with its panels filled.
    ASSERT_TRUE(StepUntil(farm, [&] { return SaveManager::unreadableCardOnMenu; }, 900));
    ASSERT_TRUE(StepUntil(farm, [&] { return OnMenu(farm) && Panel(farm, 2).filled; }, 900));
    EXPECT_EQ(MessageKey(), SaveManager::kUnreadableSaveKey);
    // The file is still there byte for byte: choosing an unreadable slot must not overwrite it
    // with a new farm.
    EXPECT_EQ(engine::Files::ReadAllBytes(folder.path() / "1_mainsaveEn.dat"), std::optional(bad));
}

// ---------------------------------------------------------------- old text saves

TEST(OldTextSaves, HexBase64AndTheRotations) {
    // The 00 between the bytes is a separator and is dropped, leaving 4a and 7b, which are "J" and
    // "{".
    EXPECT_TRUE(SaveManager::IsValidHexForHexToBase64("4a 00 7b"));
    EXPECT_EQ(SaveManager::Base64Decode(SaveManager::HexToBase64("4a 00 7b")), "J{");
    for (const char* bad : {"", "   ", "4a 00 7", "4g", "4a 00 7b0"}) EXPECT_FALSE(SaveManager::IsValidHexForHexToBase64(bad)) << bad;
    // Bad hexadecimal gives the marker "-1" instead of an exception. It is not valid Base64
    // either, so the next step throws and the failure is not lost.
    EXPECT_EQ(SaveManager::HexToBase64("4g"), "-1");
    EXPECT_THROW(SaveManager::Base64Decode("-1"), std::runtime_error);
    EXPECT_THROW(SaveManager::Base64Decode("/w=="), std::runtime_error) << "0xff is not UTF-8";
    EXPECT_EQ(SaveManager::Rot13("Az-"), "Nm-");
    // Each character moves by 47 places: "a" is 97, and 97 - 47 = 50 is "2".
    EXPECT_EQ(SaveManager::Rot47("abc"), "234");
    EXPECT_EQ(SaveManager::Rot47(""), "");
    // Needed from here on because Rot39 works from the table. Applying it twice gives the text
    // back, as two shifts by 39 go once round the 78 characters. Characters outside the table,
    // such as the space, the line break and "é", stay as they are.
    TestTable table;
    const std::string text = "Farm 12, \"é\"\n{x}";
    EXPECT_EQ(SaveManager::Rot39(SaveManager::Rot39(text)), text);
    EXPECT_EQ(SaveManager::Rot39(" \né"), " \né");
    EXPECT_NE(SaveManager::Rot39("Farm"), "Farm");
}

TEST(OldTextSaves, EveryFieldHasItsMemberAndAFullRecordReadsBackEqual) {
    // One member per element of the file record.
    const auto packed = SaveSerializer::Encode(R::SaveObject{});
    ASSERT_EQ(packed[0], 0xdc) << "an array of 16-bit length";
    // The length follows the marker with its high byte first, so 01 2c would mean 300. A field
    // added to the file record but not to the JSON members makes the two counts differ.
    EXPECT_EQ(SaveRecordsJson::SaveObjectMemberCount(), static_cast<std::size_t>(packed[1] << 8 | packed[2]));

    // Must exist before the record is encoded and until it has been read, as both directions use
    // the same table.
    TestTable table;
    TempFolder folder;
    const R::SaveObject full = FullSaveObject();
    engine::Files::ReplaceAtomically(folder.path() / "1_mainsave.txt", EncodeOldTextSave(full));
    TinyFarm farm({.dataDir = folder.path(), .openSlot = -1});
    const SaveManager::LegacyText legacy = Save(farm).ReadLegacyText(1);
    ASSERT_TRUE(legacy.json);
    EXPECT_EQ(SaveManager::SaveObjectFromJson(legacy.text), full);
}

TEST(OldTextSaves, PlainJsonGoesToTheContainerAndAFailedDecodeReadsTheAutosave) {
    TempFolder folder;
    R::SaveObject named;
    named.playerSetFarmName = std::string("Autosaved");
    engine::Files::ReplaceAtomically(folder.path() / "mainsave.txt", std::string_view("{\"saveGoldAmount\": 5}"));
    // Valid hexadecimal, so it is taken for an encoded save and fails only in the decoding. The
    // autosave written next is plain JSON, which is accepted there without any encoding.
    engine::Files::ReplaceAtomically(folder.path() / "1_mainsave.txt", std::string_view("4a 00 7b"));
    engine::Files::ReplaceAtomically(folder.path() / "autosave_1_mainsave.txt", SaveRecordsJson::Write(named));
    TinyFarm farm({.dataDir = folder.path(), .openSlot = -1});
    LogCapture log;
    const SaveManager::LegacyText plain = Save(farm).ReadLegacyText(0);
    EXPECT_FALSE(plain.json);
    EXPECT_FALSE(plain.failed);
    // Checked before slot 1 is read, because that read puts this very message into the same log.
    EXPECT_FALSE(log.ContainsFragment(LogLevel::Error, "Failed To Load"));
    // No rotation table is configured: the decoding fails and the autosave is read.
    const SaveManager::LegacyText fallback = Save(farm).ReadLegacyText(1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Failed To Load, issue with Encoded Save File, "));
    EXPECT_EQ(SaveManager::SaveObjectFromJson(fallback.text).playerSetFarmName, std::optional<std::string>("Autosaved"));
    // The menu takes the same way through the autosave, so the slot shows a farm although its main
    // text file cannot be decoded.
    StepUntil(farm, [&] { return Panel(farm, 1).filled; });
    EXPECT_EQ(Panel(farm, 1).name, "Autosaved");
    EXPECT_EQ(Panel(farm, 0).emptyKey, "ui.saveslot.unreadable") << "plain JSON fails as a container";
}

TEST(OldTextSaves, BadJsonIsRefusedWithAMessage) {
    const std::string deep(SaveRecordsJson::kMaxDepth + 1, '[');
    // Besides broken syntax, these cover a root that is not an object and values of the wrong
    // kind. 3000000000 is a number but exceeds the 32-bit limit of 2147483647, and 1 is not
    // accepted for a flag.
    for (const std::string& bad : {std::string("{"), std::string("[]"), std::string("{\"saveGoldAmount\": \"lots\"}"),
                                   std::string("{\"saveGoldAmount\": 3000000000}"), std::string("{\"saveVsync\": 1}"),
                                   std::string("{\"saveTileDatasList\": [{\"tilePos\": 4}]}"), deep}) {
        EXPECT_THROW(SaveRecordsJson::Read(bad), SaveRecordsJsonError) << bad.substr(0, 40);
    }
    // Unknown members are skipped with their contents, and absent coordinates count as zero: the
    // position with only x becomes (-2, 0, 0), the size (3, 4, 0).
    const R::SaveObject o = SaveRecordsJson::Read(
        "{\"saveGoldAmount\": 7, \"unknown\": [1], \"saveCurrentBounds\": {\"position\": {\"x\": -2}, \"size\": {\"x\": 3, \"y\": 4}}}");
    EXPECT_EQ(o.saveGoldAmount, 7);
    EXPECT_EQ(o.saveCurrentBounds, engine::Box3i(engine::Vec3i(-2, 0, 0), engine::Vec3i(3, 4, 0)));
    EXPECT_EQ(o.playerSetFarmName, std::optional<std::string>("Untitled Plotmere")) << "a missing member keeps its default";
}

}  // namespace

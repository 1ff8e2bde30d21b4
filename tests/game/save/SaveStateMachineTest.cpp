// One save at a time: what a save writes, how it ends in every case, and quitting, which waits
// for a full save.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "SaveFarm.h"
#include "engine/core/LogCapture.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/InputScript.h"
#include "game/save/HolderOfAllThingsGlorious.h"
#include "game/save/QuitSafeSaver.h"
#include "game/save/SaveFileFormat.h"
#include "game/save/SaveSystem.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using namespace savetest;
using SaveType = SaveManager::SaveType;

// The scene's saver is dereferenced without a check, so this is for farms whose scene still holds
// a SaveSystem.
SaveSystem& System(TinyFarm& farm) { return *farm.scene().FindFirst<SaveSystem>(true); }

// An entry counts only if its whole text equals `text`, whatever its level; a line that merely
// contains it is passed over.
int Count(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.text == text ? 1 : 0;
    return n;
}

std::optional<std::vector<std::uint8_t>> Bytes(const std::string& path) { return engine::Files::ReadAllBytes(path); }

TEST(SaveStateMachine, ASecondRequestDuringASaveIsRefusedAndCompletesAtOnce) {
    TinyFarm farm;
    LogCapture log;
    engine::Task<void> first = SaveManager::DoSave(SaveType::Main, false);
    EXPECT_TRUE(SaveManager::saving);
    engine::Task<void> second = SaveManager::DoSave(SaveType::Both, false);
    // The refused request hands back a task that is already finished, so a caller that waits on it
    // is not held up by the first save. It asks for Both while a Main save runs: a different type
    // does not get it through.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Save already in progress."));
    EXPECT_EQ(Count(log, "Started Save"), 1);
    // S while the save runs asks for nothing.
    engine::InputScript::Tap(engine::KeyCode::S);
    StepUntil(farm, [&] { return first.IsCompleted(); });
    EXPECT_EQ(Count(log, "Started Save"), 1);
    EXPECT_FALSE(SaveManager::saving);
}

// However a save ends, the saving state ends with it and the time since the last save restarts.
TEST(SaveStateMachine, SavingIsClearWhenASaveEndsInAnyWay) {
    // `log` is compared as a fragment, at Info or Error level. An empty string skips that check,
    // for the rows that cut the save off from outside.
    struct Case {
        const char* name;
        std::function<void(TinyFarm&)> before;  // before the save is asked for
        std::function<void(TinyFarm&)> during;  // one frame into the save
        const char* log;                        // a fragment of what the save logs, or ""
    };
    const Case cases[] = {
        {"written", {}, {}, "Save fully complete for all types."},
        {"the file's encoding fails",
         [](TinyFarm& f) {
             System(f).encodeFile = [](const R::SaveObject&, const std::vector<std::uint8_t>&) -> std::vector<std::uint8_t> {
                 throw std::runtime_error("disk on fire");
             };
         },
         {}, "DoSave error: disk on fire"},
        {"the key is missing", [](TinyFarm&) { HolderOfAllThingsGlorious::instance()->SetLocker({}); }, {},
         "DoSave error: Encryption key is missing. Cannot continue."},
        {"the save's routines are stopped", {}, [](TinyFarm& f) { Save(f).StopAllRoutines(); }, ""},
        {"the scene reloads", {}, [](TinyFarm& f) { f.scene().Reload(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyFarm farm;
        // This runs before the LogCapture exists, so whatever the setup logs cannot be mistaken
        // for the save's own output.
        if (c.before) c.before(farm);
        LogCapture log;
        // Twelve is far above the 0.1 limit checked below, so a manager that kept its old time
        // would fail there.
        Save(farm).timeSinceLastSave = 12.0f;
        engine::Task<void> task = SaveManager::DoSave(SaveType::Both, false);
        ASSERT_TRUE(SaveManager::saving);
        // One frame passes first, so that `during` cuts into a save that is already under way and
        // not one just asked for.
        farm.Step();
        if (c.during) c.during(farm);
        // Both conditions are awaited: a finished task with `saving` left set would refuse later
        // saves, and a cleared flag with an unfinished task would leave its waiter hanging.
        EXPECT_TRUE(StepUntil(farm, [&] { return task.IsCompleted() && !SaveManager::saving; }, 300));
        if (*c.log) {
            EXPECT_TRUE(log.ContainsFragment(LogLevel::Info, c.log) || log.ContainsFragment(LogLevel::Error, c.log));
        }
        // The manager is looked up again, not kept from before, because the reload row may have
        // replaced it; with none present the timer check is skipped.
        if (SaveManager* save = SaveManager::instance.Get()) {
            EXPECT_LT(save->timeSinceLastSave, 0.1f);
        }
        // And the next save is taken.
        engine::Task<void> next = SaveManager::DoSave(SaveType::Menu, true);
        // A refused request would also return a task, but here `saving` was clear beforehand, so
        // seeing it set proves that this request was accepted.
        EXPECT_TRUE(SaveManager::saving);
        StepUntil(farm, [&] { return next.IsCompleted(); });
    }
}

TEST(SaveStateMachine, BothEndsOnlyAfterTheLaterFileIsWritten) {
    TinyFarm farm;
    // The settings record (which holds no gold) waits on a worker until it is let go.
    std::atomic<bool> release{false};
    // The gold amount tells the two records of a Both save apart. The spin has to happen on a
    // worker: on the main thread it would stop the very frames that lead to `release = true`.
    System(farm).encodeFile = [&release](const R::SaveObject& r, const std::vector<std::uint8_t>& key) {
        if (r.saveGoldAmount == 0)
            while (!release) std::this_thread::yield();
        return SaveFileFormat::Encode(r, key);
    };
    // The slot's record needs a non-zero amount. With 0 it would be held back as well, and the
    // slot file awaited below would not appear.
    farm.manager().SetGoldCurrency(77);
    const std::string slot = Save(farm).SlotFilePath(0), settings = Save(farm).SettingsFilePath();
    engine::Task<void> task = SaveManager::DoSave(SaveType::Both, false);
    ASSERT_TRUE(StepUntil(farm, [&] { return engine::Files::Exists(slot); }));
    // These extra frames give a save that ends too early, right after its first file, time to show
    // itself.
    farm.Step(5);
    EXPECT_TRUE(SaveManager::saving) << "the slot file is written, the settings file not yet";
    EXPECT_FALSE(engine::Files::Exists(settings));
    release = true;
    EXPECT_TRUE(StepUntil(farm, [&] { return !SaveManager::saving; }));
    EXPECT_TRUE(engine::Files::Exists(settings));
    EXPECT_TRUE(task.IsCompleted());
}

// Only a visit that loaded its slot, or began it as a new farm, writes the slot's file.
TEST(SaveStateMachine, TheSlotFileIsWrittenOnlyByAVisitThatLoadedOrBeganIt) {
    // `loaded`, `newFarm` and `slot` are copied into the manager before the save; `fileBefore`
    // puts a three-byte file in the slot's place, and `slotWritten` is the expected outcome.
    struct Case {
        const char* name;
        bool loaded, newFarm;
        int slot;
        bool fileBefore;
        bool slotWritten;
    };
    const Case cases[] = {
        {"loaded", true, false, 0, true, true},
        {"a new farm", false, true, 0, false, true},
        {"a file that was not loaded", false, false, 0, true, false},
        {"no slot chosen", false, false, SaveManager::kNoSlot, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyFarm farm;
        SaveManager& save = Save(farm);
        save.currentSaveSlotSelected = c.slot;
        save.loaded = c.loaded;
        save.didntHaveLoadFileAtStart = c.newFarm;
        const std::string slot = save.SlotFilePath(c.slot);
        const std::vector<std::uint8_t> old = {1, 2, 3};
        if (c.fileBefore) engine::Files::ReplaceAtomically(slot, old);
        LogCapture log;
        engine::Task<void> task = SaveManager::DoSave(SaveType::Both, true);
        StepUntil(farm, [&] { return task.IsCompleted(); });
        // The settings file is expected in every row, whether or not the slot may be written.
        EXPECT_TRUE(engine::Files::Exists(save.SettingsFilePath()));
        if (c.slotWritten) {
            EXPECT_NE(Bytes(slot), std::optional(old));
        } else if (c.fileBefore) {
            EXPECT_EQ(Bytes(slot), std::optional(old)) << "the file is left byte for byte";
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Only Menu Was Saved Since nothing was loaded. "));
        } else {
            EXPECT_FALSE(engine::Files::Exists(slot));
        }
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(farm.dataDir())) files += entry.is_regular_file();
        // The loaded row gives 2 + 1 = 3 files and the row without a slot 2 + 0 = 2. A leftover
        // temporary or backup file would raise the count, and a new farm whose slot was not
        // written would lower it.
        EXPECT_EQ(files, 2 + (c.slotWritten || c.fileBefore ? 1 : 0)) << "the key, the settings and the slot alone";
    }
}

TEST(SaveStateMachine, APartialSnapshotKeepsTheLastCompleteFileAsBak) {
    TinyFarm farm;
    Manager& m = farm.manager();
    const std::string slot = Save(farm).SlotFilePath(0);
    // The save is stepped to its end before returning. Without that, the next call would find a
    // save in progress and be refused.
    const auto save = [&] {
        engine::Task<void> task = SaveManager::DoSave(SaveType::Main, true);
        StepUntil(farm, [&] { return task.IsCompleted(); });
    };
    save();
    const auto complete = Bytes(slot);
    ASSERT_TRUE(complete);
    // An unlocked item that is gone: that section of the snapshot fails.
    m.allUnlockedItems.push_back(nullptr);
    LogCapture log;
    save();
    // The failure is logged but does not stop the write: the slot file still changes, and the
    // complete version moves to `.bak`.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Save() : FAILED TO SAVE SOMETHING!"));
    EXPECT_EQ(Bytes(slot + ".bak"), complete);
    EXPECT_NE(Bytes(slot), complete);
    save();
    // Copying the current file to `.bak` at every save would put the first partial file here and
    // lose the complete one.
    EXPECT_EQ(Bytes(slot + ".bak"), complete) << "a second partial snapshot keeps the complete one";
    m.allUnlockedItems.pop_back();
    save();
    // With the null entry gone this snapshot is complete again, so from here on it is the version
    // worth keeping.
    const auto again = Bytes(slot);
    m.allUnlockedItems.push_back(nullptr);
    save();
    EXPECT_EQ(Bytes(slot + ".bak"), again) << "the newest complete file is the one kept";
}

TEST(SaveStateMachine, AQuitWaitsForTheRunningSaveThenSavesBothAndQuits) {
    TinyFarm farm;
    LogCapture log;
    engine::Task<void> autosave = SaveManager::DoSave(SaveType::Main, false);
    // False means not yet: the quit is remembered and goes through later, with no further request
    // from the test.
    EXPECT_FALSE(engine::App::RequestQuit()) << "refused while the autosave runs";
    EXPECT_FALSE(engine::App::RequestQuit()) << "a second request starts nothing";
    EXPECT_EQ(Count(log, "Quit requested — beginning save."), 1);
    EXPECT_TRUE(StepUntil(farm, [] { return engine::App::QuitRequested(); }));
    EXPECT_TRUE(autosave.IsCompleted());
    // The autosave's snapshot, then the quit's.
    EXPECT_EQ(Count(log, "Started Save"), 2);
    EXPECT_EQ(Count(log, "Save fully complete for all types."), 2);
    // The autosave was asked for with false, so the synchronous line comes from the quit's own
    // save.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Save completed (sync)"));
    EXPECT_TRUE(QuitSafeSaver::saveCompleted);
    // The autosave covers Main alone, so the settings file shows that the quit saved both.
    EXPECT_TRUE(engine::Files::Exists(Save(farm).SettingsFilePath()));
    farm.Step();
    EXPECT_TRUE(farm.world().IsStopped());
}

TEST(SaveStateMachine, WithoutAQuitSaverInTheSceneAQuitStillSavesAndQuits) {
    TinyFarm farm;
    // The quit is asked for a frame after Destroy, so that the saver's removal has taken effect by
    // then.
    farm.scene().Destroy(QuitSafeSaver::instance->object());
    farm.Step();
    EXPECT_FALSE(engine::App::RequestQuit());
    EXPECT_TRUE(StepUntil(farm, [] { return engine::App::QuitRequested(); }));
    // No save was asked for in this test, so the slot file can only come from the quit.
    EXPECT_TRUE(engine::Files::Exists(Save(farm).SlotFilePath(0)));
}

}  // namespace

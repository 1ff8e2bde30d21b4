// The save service: the instance, the save state machine (one save at a time, the slot-write
// rule, the saving icon) and the menu start.
#include "game/save/SaveManager.h"

#include <exception>
#include <utility>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/jobs/WhenAll.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/ui/Image.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/save/SaveSystem.h"
#include "game/shared/Item.h"

using engine::Log;

engine::Ref<SaveManager> SaveManager::instance;
bool SaveManager::saving = false;
std::vector<const Item*> SaveManager::allLoadedItemsFromResources;

namespace {

const char* SaveTypeName(SaveRecords::SaveType type) {
    switch (type) {
        case SaveRecords::SaveType::Main: return "Main";
        case SaveRecords::SaveType::Menu: return "Menu";
        case SaveRecords::SaveType::Both: return "Both";
    }
    return "Unknown";
}

// Slot 0 has no prefix and slot 2 gives "2_", so with currentSaveTxt "farmsave.txt" they become
// "farmsave.txt" and "2_farmsave.txt".
std::string SlotPrefix(int slot) { return slot == 0 ? std::string() : std::to_string(slot) + "_"; }

// Ends the saving state when the save routine's frame goes, whether it finished, failed, was
// stopped or its host was destroyed: a stuck flag would stop the autosave and hold every quit.
struct SavingEnds {
    ~SavingEnds() {
        // The flag is static, so it is cleared even when the manager is gone; the timer is touched
        // only while instance still resolves.
        SaveManager::saving = false;
        if (SaveManager* save = SaveManager::instance.Get()) save->timeSinceLastSave = 0.0f;
    }
};

}  // namespace

// ---------------------------------------------------------------- files

std::string SaveManager::SlotTextPath(int slot) const {
    // Needs OnSceneStart to have run: until then currentSaveTxt is still "/".
    return engine::App::PersistentDataPath() + "/" + SlotPrefix(slot) + currentSaveTxt;
}

std::string SaveManager::SlotFilePath(int slot) const { return SaveSystem::EncryptedPath(SlotTextPath(slot)); }

// The "main_" prefix keeps the settings apart from the slots, whose prefix is empty or a number.
std::string SaveManager::SettingsFilePath() const {
    return SaveSystem::EncryptedPath(engine::App::PersistentDataPath() + "/main_" + currentSaveTxt);
}

// ---------------------------------------------------------------- saving

engine::Task<void> SaveManager::DoSave(SaveType typeToSave, bool runSynchronously) {
    // Both refusals below return a completed task, so a caller that waits goes straight on and
    // cannot tell from the task that nothing was saved.
    SaveManager* self = instance.Get();
    if (!self) {
        Log::Error("SaveManager instance is null.");
        return engine::CompletedTask();
    }
    if (saving) {
        Log::Warning("Save already in progress.");
        return engine::CompletedTask();
    }
    // Raised before the routine is made, so a second call is refused even while this one is still
    // gathering its snapshot. SavingEnds in the routine's frame lowers it again.
    saving = true;
    return self->RunRoutineAsTask(self->DoSaveRoutine(typeToSave, runSynchronously));
}

engine::Task<void> SaveManager::RunRoutineAsTask(engine::Routine routine) {
    // Qualified to reach the engine's function; the bare name would find this member, which takes
    // one argument.
    return engine::RunRoutineAsTask(*this, std::move(routine));
}

engine::Routine SaveManager::DoSaveRoutine(SaveType typeToSave, bool runSynchronously) {
    // Declared ahead of the try block, so the flag falls only after the block's tasks and records
    // are gone and a failure has been logged.
    SavingEnds ends;
    try {
        // Both paths are fixed before the first wait, so choosing another slot while the files are
        // being written cannot redirect this save.
        const std::string slotPath = SlotTextPath(currentSaveSlotSelected);
        const std::string settingsPath = engine::App::PersistentDataPath() + "/main_" + currentSaveTxt;
        bool savedMain = false;
        bool savedMenu = false;
        bool fullySucceeded = false;
        // NewSave is not told which type was asked for; typeToSave picks from its records
        // afterwards.
        std::array<std::optional<SaveObject>, 2> records = NewSave(savedMain, savedMenu, fullySucceeded);

        Log::Info("DoSave({0}) : writing{1}{2}", SaveTypeName(typeToSave), savedMain ? " the slot" : "",
                  savedMenu ? " the settings" : "");
        std::vector<engine::Task<void>> tasks;
        engine::Task<void> mainTask;
        // Kept as a flag because slotFileComplete_ may change after the wait only when a slot
        // write was started.
        const bool writeMain = (typeToSave == SaveType::Main || typeToSave == SaveType::Both) && savedMain && records[0];
        if (writeMain) {
            const std::string written = SaveSystem::EncryptedPath(slotPath);
            if (!fullySucceeded) {
                // A partial snapshot never replaces a good slot silently: the last complete
                // file is kept beside it.
                Log::Error("DoSave() : the snapshot is incomplete; the last complete slot file is kept as {0}.bak",
                           written);
                // Only a file known to be complete is copied. After one partial save has replaced
                // the slot, a second would otherwise put that partial file over the good .bak. The
                // copy comes before the slot routine is started, since that routine replaces the
                // file.
                if (slotFileComplete_ && engine::Files::Exists(written)) {
                    if (const auto bytes = engine::Files::ReadAllBytes(written))
                        engine::Files::ReplaceAtomically(written + ".bak", *bytes);
                }
            }
            // The task is kept beside the list so that the catch below can ask for the result of
            // the slot file alone.
            mainTask = RunRoutineAsTask(SaveRoutine(SaveType::Main, std::move(*records[0]), slotPath, runSynchronously));
            tasks.push_back(mainTask);
        }
        // Independent of the slot: with Both on a visit that has no slot record, this is the one
        // file written.
        if ((typeToSave == SaveType::Menu || typeToSave == SaveType::Both) && savedMenu && records[1]) {
            tasks.push_back(
                RunRoutineAsTask(SaveRoutine(SaveType::Menu, std::move(*records[1]), settingsPath, runSynchronously)));
        }
        Log::Info("DoSave() : waiting for {0} file(s)", tasks.size());
        engine::Task<void> all = engine::WhenAll(tasks);
        try {
            co_await all;
        } catch (...) {
            // The slot file's state follows what was written, whichever routine failed.
            if (writeMain && mainTask.IsSucceeded()) slotFileComplete_ = fullySucceeded;
            // Passed on to the outer catch, which does the logging.
            throw;
        }
        // Without a slot write the flag keeps its value, as a settings save leaves the slot file
        // untouched.
        if (writeMain) slotFileComplete_ = fullySucceeded;
        Log::Info("Save fully complete for all types.");
    } catch (const std::exception& e) {
        // The failure ends here, so the task DoSave returned tells that the save has ended, not
        // that the files were written.
        Log::Error("DoSave error: {0}", e.what());
    }
}

// The record and the path are taken by value because this frame lives on across the wait, after
// the caller's own have been moved from or gone.
engine::Routine SaveManager::SaveRoutine(SaveType typeSaving, SaveObject saveData, std::string savePath,
                                         bool runSynchronously) {
    Log::Info("SaveRoutine({0}) started", SaveTypeName(typeSaving));
    SaveSystem& system = engine::Deref(SaveSystem::instance(), "SaveSystem");
    co_await engine::WaitForTask(system.SaveAsync(typeSaving, std::move(saveData), std::move(savePath), runSynchronously));
    Log::Info("SaveRoutine({0}) finished", SaveTypeName(typeSaving));
}

// ---------------------------------------------------------------- the service

std::vector<engine::SceneObject*> SaveManager::FindSceneObjectsWithLayer(int layer) {
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return {};
    return w->scene().FindOnLayer(layer);
}

SaveManager::HotKey* SaveManager::HotKeyFor(KeyID id) {
    // The switch lives in the const overload alone. Casting the const away is allowed here because
    // this overload runs on a non-const object.
    return const_cast<HotKey*>(static_cast<const SaveManager*>(this)->HotKeyFor(id));
}

// Callers must expect nullptr, both for none and for a value no case names. Leaving out a default
// lets the compiler warn about a KeyID added without a case.
const SaveManager::HotKey* SaveManager::HotKeyFor(KeyID id) const {
    switch (id) {
        case KeyID::none: return nullptr;
        case KeyID::inventory: return &key_inventory;
        case KeyID::littleGuy: return &key_littleGuy;
        case KeyID::shop: return &key_shop;
        case KeyID::plantingMethod: return &key_plantingMethod;
        case KeyID::buildingMode: return &key_buildingMode;
        case KeyID::destructionMode: return &key_destructionMode;
        case KeyID::sortVisibilityToggle: return &key_sortVisibilityToggle;
        case KeyID::progressGoal: return &key_progressGoal;
        case KeyID::hideHud: return &key_hideHud;
        case KeyID::highlightGuys: return &key_highlightGuys;
        case KeyID::seedNext: return &key_seedNext;
        case KeyID::seedPrevious: return &key_seedPrevious;
        case KeyID::quickSort0: return &key_quickSort0;
        case KeyID::quickSort1: return &key_quickSort1;
        case KeyID::quickSort2: return &key_quickSort2;
        case KeyID::animal: return &key_animal;
        case KeyID::sickleTool: return &key_sickleTool;
        case KeyID::axeTool: return &key_axeTool;
        case KeyID::journal: return &key_journal;
    }
    return nullptr;
}

void SaveManager::OnCreated() {
    // The strings are the names the methods are registered under; renaming a method does not
    // change them.
    RegisterOperation("SetSaveFileNumber", &SaveManager::SetSaveFileNumber);
    RegisterOperation("SetDeletionNumber", &SaveManager::SetDeletionNumber);
    RegisterOperation("DeleteSaveFile", &SaveManager::DeleteSaveFile);
    RegisterOperation("ResetSaveNReload", &SaveManager::ResetSaveNReload);
    const auto items = engine::Content::Shared().LoadAll<Item>("Items");
    // Assigning replaces the static list, so another manager created later does not add the items
    // a second time.
    allLoadedItemsFromResources.assign(items.begin(), items.end());
}

void SaveManager::OnSceneStart() {
    instance = engine::Ref<SaveManager>(this);
    // Has to precede LoadMenuStuff, which goes by the save files, whose paths contain this name. A
    // scene called "Farm" gives "farmsave.txt".
    currentSaveTxt = engine::ToLowerInvariant(scene().name()) + baseSaveTxt;
    LoadMenuStuff();
}

void SaveManager::OnFrame() {
    engine::Image* icon = savingIconOb.Get();
    if (saving) {
        if (icon) {
            // The image and its object are switched separately, each only when it is off, so the
            // setters do not run on every frame of a save.
            if (!icon->enabled()) icon->SetEnabled(true);
            if (!icon->object().activeSelf()) icon->object().SetActive(true);
        }
        // The timer stands still during a save; SavingEnds sets it to 0 at the end, and counting
        // resumes on the next frame without one.
        return;
    }
    // True on the first frame after a save only, since the image is then disabled; the hover is
    // therefore closed once.
    if (icon && icon->enabled()) {
        icon->SetEnabled(false);
        // The description the icon's hover opened goes with it.
        const ButtonHover* hover = icon->object().GetComponent<ButtonHover>();
        if (hover && hover->hovered) {
            if (Manager* manager = Manager::Find()) manager->dp_descriptionPopupActive = false;
        }
    }
    timeSinceLastSave += engine::Time::delta();
}

// SaveManager: the menu start, the slot panels, choosing, deleting and resetting slots, and the
// scene reload of a return to the menu.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "game/farm/Manager.h"
#include "game/interface/CloudTransitions.h"
#include "game/interface/Journal.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/PopupController.h"
#include "game/interface/Translator.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveSystem.h"
#include "game/shared/Item.h"
#include "game/shared/LanguageType.h"
#include "game/world/AudioManager.h"

using engine::Log;
using engine::SceneObject;

// Runs the main menu's side of the save slots. LoadMenuStuff looks for save files: with none it
// starts a new farm at once, otherwise it starts the camera glide and the filling of the slot
// panels as routines, then applies the settings and the audio. Choosing a slot stores its number
// and goes through the cloud transition, or straight to LoadFromMenu when there is none. A load
// that stops sets a static flag and quits to the menu, where the next LoadMenuStuff tells the
// player. Deleting takes two calls: SetDeletionNumber stores the slot, and DeleteSaveFile acts on
// that stored number and refreshes the panels.
bool SaveManager::resetingMap = false;
// Static, so it outlives the scene objects: LoadFromMenuRoutine sets it before it quits to the
// menu, and LoadMenuStuff clears it when it shows the popup.
bool SaveManager::unreadableCardOnMenu = false;

namespace {

// Divides the step length in MoveCamera: each step adds 0.02 / 0.7, about 0.029, to the easing
// clock, which would reach 1 after 35 steps.
constexpr float kGlideSeconds = 0.7f;
// Compared with a squared distance, so 1e-10 stands for a real distance of 1e-5 units.
constexpr float kArrived = 1e-10f;
// How far to the side of the menu centre the camera starts; LoadMenuStuff picks the side by
// whether the player came back from a farm.
constexpr float kMenuOffset = 4.0f;
constexpr float kPhysicsStep = 0.02f;
constexpr const char* kEmptySlotKey = "ui.saveslot.empty";
constexpr const char* kUnreadableSlotKey = "ui.saveslot.unreadable";

float SquaredDistance(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Null is allowed here and in the text helpers below, so a panel that lacks one of its named
// children skips that part instead of failing.
void SetActive(SceneObject* ob, bool on) {
    if (ob) ob->SetActive(on);
}

void SetText(SceneObject* ob, const std::string& text) {
    if (!ob) return;
    if (engine::RichText* label = ob->GetComponent<engine::RichText>()) label->SetText(text);
}

// The value text of a section: its second child.
void SetSectionValue(SceneObject* section, const std::string& text) {
    // The count is checked first because GetChild(1) needs at least two children.
    if (section && section->childCount() > 1) SetText(&section->GetChild(1), text);
}

// A text bound to a key shows that key's translation from now on.
void ShowKey(SceneObject* ob, const char* key) {
    if (!ob) return;
    if (Translator* translator = ob->GetComponent<Translator>()) {
        // ReloadKey takes no argument, so the new key has to be stored before the call.
        translator->storeBaseKey = key;
        translator->ReloadKey();
    }
}

// Pads to at least two digits and cuts nothing: 5 gives "05", 123 gives "123". The buffer has room
// for the longest 64-bit number with its sign and terminator.
std::string TwoDigits(long long v) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", v);
    return text;
}

// A float as the shortest text that reads back as the same value ("2", "1.2").
std::string ShortFloat(float v) {
    char text[32];
    for (int digits = 1; digits < 10; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    return text;
}

// The panel's children, by name; the scene provides them.
struct SlotPanel {
    // These pointers own nothing and are null where the scene lacks the child. They are good only
    // while the panel lives, so a routine that has waited must build a new SlotPanel.
    SceneObject* holder = nullptr;
    SceneObject* empty = nullptr;
    SceneObject* trash = nullptr;
    SceneObject* name = nullptr;
    SceneObject* date = nullptr;
    SceneObject* size = nullptr;
    SceneObject* guys = nullptr;
    SceneObject* time = nullptr;
    SceneObject* progress = nullptr;

    explicit SlotPanel(SceneObject& panel) {
        SceneObject* inner = panel.FindChild("MainSection/InnerBack");
        holder = inner ? inner->FindChild("HolderOfFilledSlot") : nullptr;
        empty = inner ? inner->FindChild("EmptySlotText") : nullptr;
        trash = panel.FindChild("Trashcan");
        // Without the holder the six fields below stay null, while the empty text and the trash
        // can may still have been found.
        if (!holder) return;
        name = holder->FindChild("SaveslotText");
        date = holder->FindChild("InfoPanel/DateText");
        size = holder->FindChild("InfoPanel/SizeText");
        guys = holder->FindChild("GuyNumberSection");
        time = holder->FindChild("TimeSection");
        progress = holder->FindChild("ProgressSection");
    }
    // Serves both a slot without files and one that cannot be read; only the key differs. The
    // trash can is left to the caller, because an unreadable slot keeps it and an empty one hides
    // it.
    void ShowEmpty(const char* key) {
        SetActive(holder, false);
        SetActive(empty, true);
        ShowKey(empty, key);
    }
};

}  // namespace

// ---------------------------------------------------------------- files of a slot

std::string SaveManager::SlotAutosavePath(int slot) const {
    // Slot 0 carries no number: its name starts "/autosave_", while slot 2 starts "/autosave_2_".
    return engine::App::PersistentDataPath() + "/autosave_" + (slot == 0 ? std::string() : std::to_string(slot) + "_") +
           currentSaveTxt;
}

// Either format makes the slot count as filled. An old autosave alone does not.
bool SaveManager::SlotHasAnyFile(int slot) const {
    return engine::Files::Exists(SlotFilePath(slot)) || engine::Files::Exists(SlotTextPath(slot));
}

// ---------------------------------------------------------------- panel texts

std::string SaveManager::SizeText(std::uint64_t bytes) {
    // Sizes are rounded up, so a file of one byte shows as 1 KB. 1,200,000 bytes are about 1.144
    // MB; times ten and rounded up that is 12, shown as "1.2 MB". Exactly 1 MB is not above the
    // limit and stays in KB as 1024.
    const float k = static_cast<float>(bytes) / 1024.0f;
    const float m = k / 1024.0f;
    if (m > 1.0f) return ShortFloat(std::ceil(m * 10.0f) / 10.0f) + " MB";
    return ShortFloat(std::ceil(k)) + " KB";
}

std::string SaveManager::PlayTimeText(double seconds) {
    // As a time span: whole seconds, never beyond the largest span a 64-bit tick count holds.
    constexpr double kLargest = 922337203685.0;
    // NaN and infinity become 0, and the clamp comes before the cast because converting a double
    // outside the integer's range is undefined.
    const double clamped = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, kLargest);
    const long long total = static_cast<long long>(clamped);
    const long long hours = total / 3600;
    const long long minutes = (total / 60) % 60;
    const long long secs = total % 60;
    // The two largest units that apply are shown: 3725 seconds give "1h:02m", 125 give "02m:05s"
    // and 7 give "07s". Hours are not padded and do not roll over into days.
    if (hours >= 1) return std::to_string(hours) + "h:" + TwoDigits(minutes) + "m";
    if (minutes >= 1) return TwoDigits(minutes) + "m:" + TwoDigits(secs) + "s";
    return TwoDigits(secs) + "s";
}

// Achievements and seeds weigh the same, one point each. With 3 of 10 achievements and 5 of 20
// seeds the share is 8 / 30, or 26.67, shown as 26. Rounding down keeps 29 of 30 at 96 instead of
// 97. An empty total returns 0 before the division.
int SaveManager::ProgressPercent(int achievements, int achievementsDone, int seeds, int seedsInShop) {
    const int whole = achievements + seeds;
    if (whole == 0) return 0;
    const float share = static_cast<float>(seedsInShop + achievementsDone) / static_cast<float>(whole) * 100.0f;
    return static_cast<int>(std::floor(share));
}

// Waiting for the achievements: their records come with them.
std::vector<std::string> SaveManager::AchievementIds() { return {}; }

// Computed from the record alone plus the Journal's seed list, so a panel can show progress
// without loading the farm. While AchievementIds returns an empty list, the seeds alone decide the
// result.
int SaveManager::SlotProgress(const SaveObject& record) const {
    const std::vector<std::string> achievements = AchievementIds();
    const std::vector<SaveAchievementsInfo> infos = record.saveAchievementInfosList.value_or(std::vector<SaveAchievementsInfo>{});
    int done = 0;
    for (const std::string& id : achievements) {
        // An entry without an ID matches nothing, and either finished or unlocked is enough to
        // count the achievement once.
        const auto it = std::find_if(infos.begin(), infos.end(), [&](const SaveAchievementsInfo& a) { return a.ID && *a.ID == id; });
        if (it != infos.end() && (it->finished || it->unlocked)) ++done;
    }
    // One seed with none in the shop is the starting point, so a record without shop items, or a
    // scene without a Journal, comes out as 0 / 1, that is 0 percent.
    int seeds = 1;
    int inShop = 0;
    const std::vector<Text> shop = record.saveAvailableItemsInShop.value_or(std::vector<Text>{});
    Journal* journal = Journal::instance.Get();
    if (!journal) journal = scene().FindFirst<Journal>(true);
    if (!shop.empty() && journal) {
        seeds = static_cast<int>(journal->allPlantSeeds.size());
        // Goes through the journal's seeds and not the shop's entries, so an item listed twice in
        // the shop still counts once, and shop items that are not seeds are ignored.
        for (const Item* seed : journal->allPlantSeeds) {
            if (!seed) continue;
            if (std::any_of(shop.begin(), shop.end(), [&](const Text& id) { return id && *id == seed->Id; })) ++inShop;
        }
    }
    return ProgressPercent(static_cast<int>(achievements.size()), done, seeds, inShop);
}

// ---------------------------------------------------------------- the menu start

void SaveManager::CheckForAutoLanguage() {
    // A system language outside the table changes nothing. A missing LanguageHandler or a failed
    // change ends in the catch, so the menu start that called this goes on to the new farm.
    try {
        static const std::pair<engine::SystemLanguage, LanguageType> kLanguages[] = {
            {engine::SystemLanguage::ChineseSimplified, LanguageType::Chinese},
            {engine::SystemLanguage::German, LanguageType::German},
            {engine::SystemLanguage::Spanish, LanguageType::Spanish},
            {engine::SystemLanguage::French, LanguageType::French},
            {engine::SystemLanguage::Japanese, LanguageType::Japanese},
            {engine::SystemLanguage::Portuguese, LanguageType::Portuguese},
            {engine::SystemLanguage::Korean, LanguageType::Korean},
            {engine::SystemLanguage::Russian, LanguageType::Russian},
            {engine::SystemLanguage::Polish, LanguageType::Polish},
            {engine::SystemLanguage::Ukrainian, LanguageType::Ukrainian},
            {engine::SystemLanguage::Turkish, LanguageType::Turkish},
            {engine::SystemLanguage::Italian, LanguageType::Italian},
            {engine::SystemLanguage::Hungarian, LanguageType::Hungarian},
        };
        const engine::SystemLanguage system = engine::App::systemLanguage();
        for (const auto& [language, type] : kLanguages) {
            if (language != system) continue;
            engine::Deref(LanguageHandler::Instance(), "LanguageHandler").ChangeLanguage(static_cast<int>(type));
            return;
        }
    } catch (const std::exception& e) {
        Log::Error("CheckForAutoLanguage() Error, message={0}", e.what());
    }
}

void SaveManager::LoadMenuStuff() {
    // 1.
    Manager* manager = Manager::Find();
    // Everything below works through the Manager, so without one the start ends here and no
    // routine is started.
    if (!manager) {
        Log::Error("LoadMenuStuff() : no Manager in the scene");
        return;
    }
    const float delta = engine::Time::delta();
    // 2. Any save at all; a slot's old text save counts, so its farm is offered, not hidden
    // under a new farm's first autosave.
    bool anyFile = engine::Files::Exists(SettingsFilePath());
    // The settings file alone is enough, so a player who has deleted every farm still gets the
    // menu and not a forced new farm. Once one file is found, the remaining slots are no longer
    // looked up on disk.
    for (int slot = 0; slot < 3; ++slot) anyFile = anyFile || SlotHasAnyFile(slot);

    // 3.
    engine::SceneObject* menu = manager->mainMenu.Get();
    if (menu) menu->SetActive(true);
    manager->SetupMenuForest(delta);
    engine::Transform* camera = manager->cameraTransform.Get();
    // The target takes over the camera's own depth, so the glide never changes z. The 0 is only a
    // filler for a scene without a camera, where no glide is started.
    const float z = camera ? camera->position().z : 0.0f;
    const engine::Vec3 menuPos(manager->treeMenuCenter.x, manager->treeMenuCenter.y, z);

    // 4. The transition that survived a return tells that the player came back from a farm.
    bool comingBack = false;
    // Each transition found gets the menu position, and a single one with its flag set is enough
    // to count as coming back.
    for (CloudTransitions* clouds : scene().FindAll<CloudTransitions>(true)) {
        clouds->middleMainMenuPos = menuPos;
        clouds->mainMenuPosAdjustment = engine::Vec3(kMenuOffset, 0.0f, 0.0f);
        comingBack = comingBack || clouds->comingBack;
    }

    // 5.
    if (!anyFile) {
        CheckForAutoLanguage();
        currentSaveSlotSelected = 0;
        Log::Info("no load file for mainMenu.");
        if (menu) menu->SetActive(false);
        StartNewFarm(manager, delta);
        return;
    }

    // 6.
    SetActive(manager->ButtonBar(), false);
    if (camera) {
        // With the menu centre at x = 10, a return from a farm starts the camera at 14 and glides
        // left; a fresh start begins at 6 and glides right.
        camera->SetPosition(menuPos + engine::Vec3(comingBack ? kMenuOffset : -kMenuOffset, 0.0f, 0.0f));
        StartRoutine(MoveCamera(engine::Ref<engine::Transform>(*camera), menuPos, kPhysicsStep));
    }

    // 7.
    StartRoutine(CheckNSetSaveFileSlots(manager));

    // 8. The settings: the settings file, else the first slot file. One that cannot be read is
    // logged and left as it is, and the next is tried.
    std::optional<SaveObject> settings;
    const std::string folder = engine::App::PersistentDataPath();
    // The prefixes are tried in order: the settings file, then slots 0, 1 and 2, where slot 0 has
    // no number. If none of them loads, the settings stay empty and LoadMainMenuStuff leaves the
    // current values alone.
    for (const char* prefix : {"/main_", "/", "/1_", "/2_"}) {
        const std::string path = SaveSystem::EncryptedPath(folder + prefix + currentSaveTxt);
        if (!engine::Files::Exists(path)) continue;
        try {
            settings = SaveSystem::Load(path);
        } catch (const std::exception& e) {
            Log::Error("LoadMenuStuff() : the settings in {0} cannot be read: {1}", path, e.what());
            continue;
        }
        Log::Info("[SaveSystem] Loaded tutorial-related data from fallback: {0}", path);
        if (settings) break;
    }

    // 9.
    try {
        LoadMainMenuStuff(*manager, settings);
    } catch (const std::exception& e) {
        Log::Error("LoadMenuStuff() : the settings could not be applied: {0}", e.what());
    }

    // 10.
    if (!Manager::audioManagerSet) {
        // The reference and its flag are static and can outlast the AudioManager they were set
        // from, so the flag is set only together with a found object and is taken back below when
        // the reference has died.
        AudioManager* audio = AudioManager::instance();
        if (!audio) audio = scene().FindFirst<AudioManager>(true);
        Manager::audioManager = engine::Ref<AudioManager>(audio);
        Manager::audioManagerSet = audio != nullptr;
    } else if (!Manager::audioManager) {
        Manager::audioManagerSet = false;
    }
    // The flag is the only check before the call through the reference, which is why the branches
    // above must keep the two in step.
    if (Manager::audioManagerSet) Manager::audioManager->FadeAudioSources();

    // A load that stopped brought the player back here: say so.
    if (unreadableCardOnMenu) {
        // Cleared before the popup is looked up, so the message is not carried over to a later
        // menu start even if no PopupController is found.
        unreadableCardOnMenu = false;
        PopupController* popups = PopupController::instance();
        if (!popups) popups = scene().FindFirst<PopupController>(true);
        if (popups) popups->RecieveItem(nullptr, 0, kUnreadableSaveKey);
    }
}

// Each step covers a share f of the distance still left, not of the whole way, so the steps add up
// and the camera arrives before the clock reaches 1. The position is read afresh every time, so a
// camera moved by other code still heads for the target.
engine::Routine SaveManager::MoveCamera(engine::Ref<engine::Transform> camera, engine::Vec3 targetPos, float delta) {
    float t = 0.0f;
    for (;;) {
        co_await engine::Wait(delta);
        engine::Transform* cam = camera.Get();
        // The camera can be destroyed during the wait, so the reference is resolved again after
        // each one.
        if (!cam) co_return;
        engine::Vec3 at = cam->position();
        if (SquaredDistance(at, targetPos) < kArrived) co_return;
        t += delta / kGlideSeconds;
        // Above 1 the share would carry the camera past the target, below 0 away from it.
        const float f = std::clamp(Manager::EaseOutSine(t), 0.0f, 1.0f);
        at = at + (targetPos - at) * f;
        cam->SetPosition(at);
        if (SquaredDistance(at, targetPos) < kArrived) co_return;
    }
}

// ---------------------------------------------------------------- the slot panels

namespace {

// Steps 4 to 10 of a panel; false when the record was not there or a step failed (logged).
bool ShowSlotRecord(const SaveManager& save, SlotPanel& p, const std::optional<SaveRecords::SaveObject>& record,
                    const std::string& path) {
    // The filled look goes on before the record is checked. On false the caller has to switch back
    // with ShowEmpty, or a half-filled panel would stay visible.
    SetActive(p.holder, true);
    SetActive(p.empty, false);
    if (record) SetText(p.name, record->playerSetFarmName.value_or(std::string()));
    // The result of this guard is not used: a date or size that cannot be read leaves its text as
    // it was and does not make the slot unreadable. The path is that of the file the record came
    // from, so an old text save shows its own date and size.
    engine::Guard("LoadMenuStuff() : Error, message=", [&] {
        if (const auto made = engine::Files::CreationTime(path)) SetText(p.date, engine::Files::ShortDate(*made));
        if (const auto bytes = engine::Files::Size(path)) SetText(p.size, SaveManager::SizeText(*bytes));
    });
    if (!record) {
        Log::Error("SaveObject is Still null when needed to be used");
        return false;
    }
    const SaveRecords::SaveObject& r = *record;
    // The guards are chained with &&, so the first failing section ends the chain, the later ones
    // are not written, and false reaches the caller.
    return engine::GuardSrc("Error in MENU loading @ (TilesLoad): Error, (source:{0}) {1}",
                            [&] {
                                // The newer list wins; only when it is absent or empty does the
                                // older one count. An empty list beside 4 older entries shows "4".
                                // With both empty, the section keeps the text it had.
                                const std::size_t list = r.saveLittleGuysList ? r.saveLittleGuysList->size() : 0;
                                const std::size_t n = list >= 1 ? list : (r.saveLittleGuys ? r.saveLittleGuys->size() : 0);
                                if (n >= 1) SetSectionValue(p.guys, std::to_string(n));
                            }) &&
           engine::Guard("Error in MENU loading @ (Playtime): ",
                         [&] { SetSectionValue(p.time, SaveManager::PlayTimeText(r.savePlayTime)); }) &&
           engine::Guard("Error in MENU loading @ (Available Shop Items): ", [&] {
               SetSectionValue(p.progress, std::to_string(save.SlotProgress(r)) + "%");
           });
}

}  // namespace

engine::Routine SaveManager::CheckNSetSaveFileSlots(Manager* /*manager*/) {
    // Works on a copy of the list, because the routine is suspended while files load and
    // saveSlotsRef could change meanwhile. A panel's index is its slot number.
    const std::vector<engine::Ref<SceneObject>> panels = saveSlotsRef;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        SceneObject* panelOb = panels[i].Get();
        if (!panelOb) continue;
        const int slot = static_cast<int>(i);
        SlotPanel panel(*panelOb);
        const std::string written = SlotFilePath(slot);
        const std::string text = SlotTextPath(slot);
        if (!engine::Files::Exists(written) && !engine::Files::Exists(text)) {
            SetActive(panel.trash, false);
            panel.ShowEmpty(kEmptySlotKey);
            continue;
        }
        // 3. Each panel reads and shows in its own guard: one that fails shows its slot as
        // unreadable, and the later panels still show their farms.
        std::optional<SaveObject> record;
        // Follows the file that is really read, so that the date and size shown later belong to
        // it.
        std::string readPath = written;
        bool readable = true;
        try {
            // When both formats exist, the written save is used and the old text is not opened.
            if (engine::Files::Exists(written)) {
                record = co_await SaveSystem::LoadAsync(written);
            } else {
                readPath = text;
                // Text flagged as JSON or as failed goes to SaveObjectFromJson; any other goes
                // through the same loader as a written save. An exception from either way lands in
                // the catch and marks just this slot.
                LegacyText legacy = ReadLegacyText(slot);
                if (legacy.json || legacy.failed) {
                    record = SaveObjectFromJson(legacy.text);
                } else {
                    record = co_await SaveSystem::LoadAsync(text);
                }
            }
        } catch (const std::exception& e) {
            Log::Error("LoadMenuStuff() : the save of slot {0} cannot be read: {1}", slot, e.what());
            readable = false;
        }
        // The wait may have outlived the panel, so it is resolved again and its children are
        // looked up anew; the pointers in the first SlotPanel may no longer be valid.
        panelOb = panels[i].Get();
        if (!panelOb) continue;
        SlotPanel shown(*panelOb);
        // Shown before the outcome is known, so a slot that cannot be read can still be deleted.
        SetActive(shown.trash, true);
        if (readable) readable = ShowSlotRecord(*this, shown, record, readPath);
        if (!readable) shown.ShowEmpty(kUnreadableSlotKey);
    }
}

// ---------------------------------------------------------------- choosing, deleting, resetting

void SaveManager::SetSaveFileNumber(int number) {
    if (number == kNoSlot) Log::Error("Save file trying to be overridden");
    currentSaveSlotSelected = number;
    Manager* manager = Manager::Find();
    // Blocks further input on the menu group, so a second click there cannot pick another slot
    // while the first is on its way.
    if (manager && manager->fadeOutGroup) manager->fadeOutGroup->SetInteractable(false);
    CloudTransitions* clouds = CloudTransitions::instance.Get();
    if (!clouds) {
        Log::Error("SetSaveFileNumber() : there is no cloud transition; the slot is loaded at once");
        LoadFromMenu(number);
        return;
    }
    clouds->GoTransitionTowardsFarm();
    clouds->StartCloudTransition();
}

// Deletes nothing: it keeps the slot for DeleteSaveFile and fills in the question. Slots count
// from 0 but are shown from 1, so slot 0 is asked about as 1.
void SaveManager::SetDeletionNumber(int number) {
    saveSlotDeleteNumber = number;
    if (engine::RichText* text = deletionText.Get()) {
        const LanguageHandler* language = LanguageHandler::Instance();
        const std::string question = language ? language->GetTranslation("ui.deletesaveslot") : std::string();
        text->SetText(question + " " + std::to_string(number + 1) + "\"");
    }
}

void SaveManager::DeleteSaveFile() {
    // Relies on SetDeletionNumber having run before; no slot is passed in here.
    const int number = saveSlotDeleteNumber;
    const std::string path = SlotFilePath(number);
    // A missing file is logged but does not end the method, since a slot may consist of old text
    // saves alone.
    if (engine::Files::Exists(path)) {
        engine::Files::Delete(path);
        Log::Info("Succesfully deleted save file_{0}", number);
    } else {
        Log::Error("DeleteSaveFile() : Error, Trying to delete save file that doesn't exist, with number = {0} with path: ({1})",
                   number, path);
    }
    // The slot's old text saves go too, or the deleted slot would come back with its old farm.
    for (const std::string& old : {SlotTextPath(number), SlotAutosavePath(number)}) {
        if (engine::Files::Exists(old)) {
            engine::Files::Delete(old);
            Log::Info("Succesfully deleted the old save {0}", old);
        }
    }
    // All panels are read again from disk, which turns the deleted slot into an empty one.
    StartRoutine(CheckNSetSaveFileSlots(Manager::Find()));
}

void SaveManager::ResetSaveNReload() {
    Log::Info("Game Should Be Reset");
    // The routines are stopped before the files go, because a save still under way could otherwise
    // write after the removal. This stops every routine of this object, not just the save.
    if (saving) {
        Log::Warning("Cancel SaveAsync");
        StopAllRoutines();
    }
    RemoveSave();
    Log::Info("Reload Scene");
    scene().Reload();
}

void SaveManager::RemoveSave() {
    Log::Info("Removing save file");
    const std::string path = SlotTextPath(0);
    if (!engine::Files::Exists(path)) {
        Log::Error("Cant Find Save File to Remove.");
        // Ends only the removal: ResetSaveNReload reloads the scene either way.
        return;
    }
    Log::Info("File exists and shall be smited down");
    engine::Files::Delete(path);
    const std::string unencoded = engine::App::PersistentDataPath() + "/unencoded" + currentSaveTxt;
    if (engine::Files::Exists(unencoded)) engine::Files::Delete(unencoded);
}

void SaveManager::ResetMap() {
    // Set before the reload and static, so the objects of the newly loaded scene can read it.
    resetingMap = true;
    scene().Reload();
    Log::Info("Load Scene Again: {0}", scene().name());
}

void SaveManager::LoadFromMenu(int slot) { StartRoutine(LoadFromMenuRoutine(slot)); }

engine::Routine SaveManager::LoadFromMenuRoutine(int slot) {
    const engine::RoutineHandle load = Load(slot);
    // Load may already have finished when it returns, and only a running routine is waited for.
    if (load.IsRunning()) co_await load;
    // A slot without a file is as good an outcome as a loaded one; only when neither flag is set
    // did the load stop.
    if (loaded || didntHaveLoadFileAtStart) co_return;
    // The load stopped: once the way in has ended, the way back starts as the pause menu's
    // return does. Nothing of this slot is written on the way (the return save writes only the
    // settings), and the menu says why.
    unreadableCardOnMenu = true;
    co_await engine::Until([] {
        // The instance is looked up on every poll, so a transition that is destroyed meanwhile
        // ends the wait instead of leaving it hanging.
        const CloudTransitions* clouds = CloudTransitions::instance.Get();
        return !clouds || !clouds->Running();
    });
    engine::Deref(Manager::Find(), "Manager").QuitToMainMenu();
}

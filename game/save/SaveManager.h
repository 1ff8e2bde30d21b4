#pragma once
// The save service: starts the farm at scene start, takes the snapshot of the running game,
// saves it (one save at a time, the encoding on a worker thread or on the main thread) and
// rebuilds a farm from its slot file. The operations live in four sources:
//   save/SaveManager.cpp          the service, the save state machine, the menu start
//   save/SaveManagerSnapshot.cpp  NewSave and NewSaveMenuOnly: the game into save records
//   save/SaveManagerLoad.cpp      Load: finding and reading the slot, the restore stages
//   save/SaveManagerGrid.cpp      the grid, crops and buildings of a restore
//
// A slot file is written only by a visit that loaded that slot or started it as a new farm;
// any other save writes the settings file alone, so a slot that failed to load, or the main
// menu's "no slot", never overwrites a farm.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/jobs/Task.h"
#include "engine/math/Vec3.h"
#include "engine/platform/KeyCode.h"
#include "engine/render/TileBase.h"
#include "game/interface/KeyID.h"
#include "game/save/SaveRecords.h"
#include "game/shared/FarmTypes.h"

struct AnimalData;
struct AnimalPurchaseData;
struct BuildingData;
struct Item;
struct LittleGuyRequirements;
struct TutorialDetails;
class Manager;

namespace engine {
class Image;
class RichText;
class SceneObject;
class Transform;
}  // namespace engine

class SaveManager : public engine::Component, public SaveRecords {
public:
    // One rebindable key.
    struct HotKey {
        engine::Ref<engine::RichText> textRef;
        std::string KeyName;
        engine::KeyCode keycode = engine::KeyCode::None;
    };
    // A tutorial's state; only finished is saved.
    struct Tutorials {
        bool currentlyActive = false;
        bool finished = false;
        const TutorialDetails* data = nullptr;
    };
    // Maps a saved fertiliser kind back to its building record and tile (scene data, never saved).
    struct FertilizerHolder {
        const BuildingData* dataRef = nullptr;
        std::shared_ptr<engine::TileBase> fertilizerTile;
        FertilizerType fertilizerType = FertilizerType::none;
    };

    // The slot of the main menu before one is chosen.
    static constexpr int kNoSlot = 999;
    // The translation key of the card shown when a slot file cannot be read.
    static constexpr const char* kUnreadableSaveKey = "error.saveunreadable";

    static engine::Ref<SaveManager> instance;
    // True from the moment a save is accepted until it has ended, however it ends.
    static bool saving;
    // Every item record (content folder "Items"); loaded at creation.
    static std::vector<const Item*> allLoadedItemsFromResources;

    // ---- saving (save/SaveManager.cpp) ----

    // Saves the slot record (Main), the settings record (Menu) or both; refused with "Save
    // already in progress." while a save runs. The task completes when the save has ended.
    static engine::Task<void> DoSave(SaveType typeToSave, bool runSynchronously);
    // Writes one record through the save system and waits for it.
    engine::Routine SaveRoutine(SaveType typeSaving, SaveObject saveData, std::string savePath, bool runSynchronously);
    // The routine hosted by this object, as a task: it fails with the routine's failure, and
    // when the routine is stopped.
    engine::Task<void> RunRoutineAsTask(engine::Routine routine);

    // ---- the snapshot (save/SaveManagerSnapshot.cpp) ----

    // [slot record, settings record]. The slot record is absent on the settings-only path
    // (no visit of this slot loaded or began it). fullySucceeded is cleared when a part of the
    // game could not be gathered.
    std::array<std::optional<SaveObject>, 2> NewSave(bool& savedMain, bool& savedMenu, bool& fullySucceeded);
    // The settings record alone.
    SaveObject NewSaveMenuOnly(bool& fullySucceeded);

    // ---- restoring (save/SaveManagerLoad.cpp, save/SaveManagerGrid.cpp) ----

    // Starts restoring slot currentFile and returns at once: a new farm when the slot has no
    // file, else the file is read in the background and the farm restored in one frame. The
    // end is told by loaded, didntHaveLoadFileAtStart and unreadableSlotFile.
    engine::RoutineHandle Load(int currentFile);

    // ---- files ----

    // The slot's file as written ("<data>/[<slot>_]<base>", ".txt" turned into "En.dat").
    std::string SlotFilePath(int slot) const;
    std::string SettingsFilePath() const;
    // The slot's name before the ".txt" replacement, as the save system takes it.
    std::string SlotTextPath(int slot) const;

    // ---- scene data ----

    // The tiles the grid scan and the land frontier recognise as forest and pond.
    std::shared_ptr<engine::TileBase> forestTile;
    std::shared_ptr<engine::TileBase> pondTile;
    // The tile index table: a saved tile is its position here. 0 dry soil, 1 watered soil,
    // 10 the water tile, 13 the tile under a water cell on the water tilemap.
    std::vector<std::shared_ptr<engine::TileBase>> allTiles;
    std::vector<FertilizerHolder> fertilizerHolders;
    std::vector<const AnimalData*> allAnimals;
    // The animals for sale; a save names one by its place here, so the list only grows.
    std::vector<const AnimalPurchaseData*> animalPurchaseDatas;
    // Shown while a save runs; it carries a ButtonHover.
    engine::Ref<engine::Image> savingIconOb;

    HotKey key_journal, key_inventory, key_littleGuy, key_shop, key_animal, key_axeTool, key_sickleTool,
        key_plantingMethod, key_destructionMode, key_buildingMode, key_quickSort0, key_quickSort1,
        key_quickSort2, key_sortVisibilityToggle, key_progressGoal, key_adjustMode, key_hideHud,
        key_highlightGuys, key_seedPrevious, key_seedNext;

    // The binding of a rebindable action; nullptr for none.
    HotKey* HotKeyFor(KeyID id);
    const HotKey* HotKeyFor(KeyID id) const;

    // Every worker kind, one record per GuyType in kind order (scene data, from
    // content/WorkerTypes).
    std::vector<const LittleGuyRequirements*> allLittleGuyTypes;

    std::vector<Tutorials> tutorials;
    std::vector<AchieveStat> achievementStatsToTrack;
    std::vector<SaveAchievementsInfo> achievementInfosLoaded;

    // ---- state ----

    // Play time in seconds, carried over from the slot and counted on from the mark.
    double playTimeSeconds = 0.0;
    // The game time of the last load or snapshot.
    double timeAtCurrentLoadORSave = 0.0;
    // Seconds since the last save ended.
    float timeSinceLastSave = 0.0f;
    int currentSaveSlotSelected = kNoSlot;
    // The slot's file was restored completely.
    bool loaded = false;
    // The slot had no file and a new farm began in it.
    bool didntHaveLoadFileAtStart = false;
    // The slot file that failed its check or decode at the last load; empty when none did.
    std::string unreadableSlotFile;
    // A restore stage ran (the scene holds part of a farm).
    bool loadStagesStarted = false;
    std::string baseSaveTxt = "save.txt";
    std::string currentSaveTxt = "/";

    double TotalPlaytimeInSeconds() const { return playTimeSeconds; }
    float TimeSinceLastSave() const { return timeSinceLastSave; }
    int CurrentSaveSlot() const { return currentSaveSlotSelected; }

    void OnCreated() override;
    void OnSceneStart() override;
    // The saving icon, and the time since the last save.
    void OnFrame() override;
    // The menu start: a first start without any save begins a new farm in slot 0; otherwise the
    // main menu comes up with its slot panels and the player's settings.
    void LoadMenuStuff();

    // Every object of the scene on that physics layer, inactive ones included; empty when none.
    static std::vector<engine::SceneObject*> FindSceneObjectsWithLayer(int layer);

    // ================================================================== main menu and save slots
    // (save/SaveManagerMenu.cpp, save/SaveManagerSettings.cpp, save/SaveManagerLegacy.cpp)

    // The scene is being reloaded for a return to the menu; the splash reads and clears it.
    static bool resetingMap;
    // A load from the menu stopped: the reloaded menu shows the unreadable-save card.
    static bool unreadableCardOnMenu;

    // The slot panels; panel i shows slot i (scene data).
    std::vector<engine::Ref<engine::SceneObject>> saveSlotsRef;
    int saveSlotDeleteNumber = kNoSlot;
    engine::Ref<engine::RichText> deletionText;

    // Puts the player's settings back: display, tutorial and flag fields, the display refresh,
    // the interface scale, the twenty keys and the four volumes. Without a record, nothing.
    static void LoadMainMenuStuff(Manager& manager, const std::optional<SaveObject>& record);
    // A saved volume as the sliders take it: at or below 0 it is old decibels, capped at 1.
    static float SavedVolume(float saved);

    void CheckForAutoLanguage();
    // Refreshes every slot panel, each in its own guard; pauses while a slot file is read.
    engine::Routine CheckNSetSaveFileSlots(Manager* manager);
    // Glides the camera to targetPos, a step every delta seconds.
    static engine::Routine MoveCamera(engine::Ref<engine::Transform> camera, engine::Vec3 targetPos, float delta);
    void SetSaveFileNumber(int number);
    void SetDeletionNumber(int number);
    void DeleteSaveFile();
    void ResetSaveNReload();
    void RemoveSave();
    void ResetMap();
    // The load the cloud transition starts at full cover; a load that stopped takes the player
    // back to the menu once the clouds have opened.
    void LoadFromMenu(int slot);

    // The slot panel's texts.
    static std::string SizeText(std::uint64_t bytes);
    static std::string PlayTimeText(double seconds);
    // floor((s + D) / (A + S) × 100) in single precision; 0 when A + S is 0.
    static int ProgressPercent(int achievements, int achievementsDone, int seeds, int seedsInShop);
    // The record's progress against the content's achievements and the journal's seeds.
    int SlotProgress(const SaveObject& record) const;
    // The achievements' ids (content folder "Achievements"); none until the achievements come.
    static std::vector<std::string> AchievementIds();
    // Any file of the slot: written, old text form or old plain autosave.
    bool SlotHasAnyFile(int slot) const;
    // The old plain autosave of the slot.
    std::string SlotAutosavePath(int slot) const;

    // ---- old text saves (save/SaveManagerLegacy.cpp) ----
    static bool IsValidHexForHexToBase64(std::string_view strInput);
    // "-1" when a pair is not hexadecimal.
    static std::string HexToBase64(std::string_view strInput);
    // Throws for text that is not Base64 or bytes that are not UTF-8.
    static std::string Base64Decode(std::string_view base64EncodedData);
    static std::string Rot13(std::string_view input);
    static std::string Rot47(std::string_view input);
    // Throws when the rotation table is not configured.
    static std::string Rot39(std::string_view input);
    // The 78-character table of Rot39: the content file LegacySaveRotation.txt when it exists;
    // tests may set it. Absent: old encoded text saves cannot be decoded.
    static std::optional<std::string> rot39Table;
    static void LoadRot39Table();
    // A record from JSON text by member name; throws for bad JSON, wrong member types, deep
    // nesting or text over 64 MiB.
    static SaveObject SaveObjectFromJson(std::string_view json);
    // What reading a slot's old text form gave: JSON text to read, or the container reader's
    // turn (json clear), or nothing at all (failed: neither the text nor the autosave read).
    struct LegacyText {
        bool json = false;
        bool failed = false;
        std::string text;
    };
    LegacyText ReadLegacyText(int slot) const;

private:
    // The save itself: snapshot, one or two file routines side by side, the wait. Ends the
    // saving state however the routine ends, also when it is stopped.
    engine::Routine DoSaveRoutine(SaveType typeToSave, bool runSynchronously);
    engine::Routine LoadRoutine(int currentFile);
    engine::Routine LoadFromMenuRoutine(int slot);
    // The restore stages on a record at hand, in one frame.
    void Restore(Manager* manager, SaveObject& record, float delta);
    // Stage 8: the grid, its crops and buildings.
    void RestoreGrid(Manager& manager, const SaveObject& record, float delta);
    // A new farm in the current slot.
    void StartNewFarm(Manager* manager, float delta);

    // The slot file on disk was written from a complete snapshot (or loaded fine); a partial
    // snapshot then keeps it as "<name>.bak" before replacing it.
    bool slotFileComplete_ = true;
};

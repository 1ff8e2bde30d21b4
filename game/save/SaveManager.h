#pragma once
// The save service: starts the farm at scene start, saves it and rebuilds it from a save slot.
// So far only what the farm core uses: the instance, the saving flag and DoSave, the layer
// search, the forest and pond tiles, the key bindings, and an interim menu start that begins a
// new farm in slot 0 at once. The save system fills in the rest.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/jobs/Task.h"
#include "engine/platform/KeyCode.h"
#include "engine/render/TileBase.h"
#include "game/interface/KeyID.h"
#include "game/save/SaveRecords.h"

struct Item;
struct LittleGuyRequirements;

namespace engine {
class RichText;
class SceneObject;
}  // namespace engine

class SaveManager : public engine::Component, public SaveRecords {
public:
    // One rebindable key.
    struct HotKey {
        engine::Ref<engine::RichText> textRef;
        std::string KeyName;
        engine::KeyCode keycode = engine::KeyCode::None;
    };
    // A tutorial's state in the save record.
    struct Tutorials {
        bool currentlyActive = false;
        bool finished = false;
    };

    static engine::Ref<SaveManager> instance;
    // Every item record, in load order (the recipe machines build their recipe lists from it;
    // the first machine that needs it fills it when the save service has not).
    static std::vector<const Item*> allLoadedItemsFromResources;
    // True while a save runs.
    static bool saving;

    // Starts a save of the slot record, the settings record or both; refused while a save runs.
    static engine::Task<void> DoSave(SaveType typeToSave, bool runSynchronously);
    // Every object of the scene on that physics layer, inactive ones included; empty when none.
    static std::vector<engine::SceneObject*> FindSceneObjectsWithLayer(int layer);

    // The tiles the grid scan and the land frontier recognise as forest and pond.
    std::shared_ptr<engine::TileBase> forestTile;
    std::shared_ptr<engine::TileBase> pondTile;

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
    double playTimeSeconds = 0.0;

    // 999: no slot chosen yet.
    int currentSaveSlotSelected = 999;
    bool didntHaveLoadFileAtStart = false;
    std::string baseSaveTxt = "save.txt";
    std::string currentSaveTxt = "/";

    void OnSceneStart() override;
    // The menu start.
    void LoadMenuStuff();
};

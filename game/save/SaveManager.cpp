#include "game/save/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "game/farm/Manager.h"

engine::Ref<SaveManager> SaveManager::instance;
std::vector<const Item*> SaveManager::allLoadedItemsFromResources;
bool SaveManager::saving = false;

engine::Task<void> SaveManager::DoSave(SaveType typeToSave, bool /*runSynchronously*/) {
    if (!instance) {
        engine::Log::Error("SaveManager instance is null.");
        return engine::CompletedTask();
    }
    if (saving) {
        engine::Log::Warning("Save already in progress.");
        return engine::CompletedTask();
    }
    // Interim: the save pipeline is not wired in yet, so nothing is written.
    engine::Log::Info("DoSave({0}) : saving is not available yet", static_cast<int>(typeToSave));
    return engine::CompletedTask();
}

std::vector<engine::SceneObject*> SaveManager::FindSceneObjectsWithLayer(int layer) {
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return {};
    return w->scene().FindOnLayer(layer);
}

SaveManager::HotKey* SaveManager::HotKeyFor(KeyID id) {
    return const_cast<HotKey*>(static_cast<const SaveManager*>(this)->HotKeyFor(id));
}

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

void SaveManager::OnSceneStart() {
    instance = engine::Ref<SaveManager>(this);
    currentSaveTxt = engine::ToLowerInvariant(scene().name()) + baseSaveTxt;
    LoadMenuStuff();
}

// Interim menu start: the farm is set up and a new farm starts in slot 0 at once, as the
// first start without any save file does. The slot files and the main menu come with the save
// system.
void SaveManager::LoadMenuStuff() {
    Manager* manager = Manager::Find();
    if (!manager) {
        engine::Log::Error("LoadMenuStuff() : no Manager in the scene");
        return;
    }
    const float delta = engine::Time::delta();
    // The menu forest is planted while the main menu shows, so its trees stay out of the farm's
    // forest; the menu then closes for the farm.
    engine::SceneObject* menu = manager->mainMenu.Get();
    if (menu) menu->SetActive(true);
    manager->SetupMenuForest(delta);
    if (menu) menu->SetActive(false);
    currentSaveSlotSelected = 0;
    didntHaveLoadFileAtStart = true;
    engine::Log::Info("no load file for mainMenu.");
    manager->AllStartStuff(false, delta);
}

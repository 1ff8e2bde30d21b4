/*
 * Prepares saving for a scene: it gives the save service its lookup data and puts a saving icon on
 * the interface. SaveTileTable turns a fixed list of names into tiles through BuildingCatalogue,
 * and BuildSaveScene stores that table and the fertiliser records in the scene's SaveManager. The
 * SaveManager has to be in the scene first; without it only the quit saver is made.
 */
#include "game/scene/SaveScene.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/save/QuitSafeSaver.h"
#include "game/save/SaveManager.h"
#include "game/scene/BuildingCatalogue.h"
#include "game/scene/FarmScene.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"

std::vector<std::shared_ptr<engine::TileBase>> SaveTileTable() {
    static const char* const kNames[] = {
        "farm_Unwatered",  // 0
        "farm_Watered",    // 1
        "farm_Empty",      // 2
        "forest",          // 3
        "path_Gravel",     // 4
        "path_Stone",      // 5
        "deck_Wood",       // 6
        "fence_Wood",      // 7
        "hedge",           // 8
        "wall_Stone",      // 9
        "pond",            // 10
        "river",           // 11
        "pergola",         // 12
        "PondWater",       // 13 (the water under a pond cell, a rule tile)
    };
    std::vector<std::shared_ptr<engine::TileBase>> table;
    // One entry is pushed per name, so the position in kNames is the index: table[10] is the pond
    // tile.
    for (const char* name : kNames) table.push_back(BuildingCatalogue::Tile(name));
    return table;
}

void BuildSaveScene(engine::Scene& scene) {
    scene.CreateObject("QuitSafeSaver").AddComponent<QuitSafeSaver>();
    SaveManager* save = scene.FindFirst<SaveManager>(true);
    if (!save) return;
    save->allTiles = SaveTileTable();
    for (const BuildingData* b : engine::Content::Shared().LoadAll<BuildingData>("Buildings")) {
        const Item* item = b->linkedItem.get();
        // Both are needed: the tile marks the building as a fertiliser, and the holder takes its
        // fertilizerType from the linked item. Holders are appended, so a second run would list
        // them twice.
        if (!b->tile_Fertilizer || !item) continue;
        save->fertilizerHolders.push_back({b, b->buildingTile, item->fertilizerType});
    }

    // The saving icon: hidden until a save runs; hovered, it says what it means.
    engine::SceneObject* canvas = scene.FindRoot("Canvas");
    if (!canvas) return;
    engine::RectTransform& rect = UiRect(*canvas, "SavingIcon", engine::Vec2(890, -490), engine::Vec2(64, 64));
    engine::SceneObject& icon = rect.object();
    auto& image = icon.AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed("ui_savingIcon"));
    // Only the picture is switched off; the object itself stays active.
    image.SetEnabled(false);
    icon.AddComponent<ButtonHover>();
    auto& translator = icon.AddComponent<Translator>();
    translator.onlyHover = true;
    translator.storeBaseKey = "ui.saving";
    save->savingIconOb = engine::Ref<engine::Image>(image);
}

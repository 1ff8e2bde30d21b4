// The game's own art: every atlas the build compiled from content/Art is sound, and the farm
// starts with real art for every sprite name its scene and its content use.
#include "game/scene/GameArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Image.h"
#include "game/farm/Manager.h"
#include "game/interface/PopupController.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/world/PondDetailManager.h"
#include "game/shared/Item.h"
#include "game/farm/DoorFunctionality.h"
#include "game/scene/BuildingCatalogue.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/PlantData.h"
#include "tests/tools/AtlasFacts.h"

namespace {

class GameArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records keep the sprites they were loaded with: load them after the atlases.
        engine::Content::Shared().Clear();
        engine::SpriteRegistry::Global().Clear();
        atlases_ = GameArt::LoadAtlases();
    }
    void TearDown() override {
        engine::Content::Shared().Clear();
        engine::SpriteRegistry::Global().Clear();
    }
    int atlases_ = 0;
};

// Names of the sprites drawn as placeholders among these.
void Placeholders(const engine::SpritePtr& s, const std::string& where, std::vector<std::string>& out) {
    if (s && s->isPlaceholder()) out.push_back(where + ": " + s->name());
}

TEST_F(GameArtTest, EveryCompiledAtlasIsSound) {
    ASSERT_GT(atlases_, 0) << "no atlas in " << GameArt::AtlasFolder();
    const auto& atlases = engine::SpriteRegistry::Global().atlases();
    ASSERT_EQ(static_cast<int>(atlases.size()), atlases_);
    for (const auto& atlas : atlases) {
        EXPECT_GT(atlas->spriteCount(), 0) << atlas->name();
        EXPECT_EQ(AtlasFaults(*atlas), std::vector<std::string>{}) << atlas->name();
    }
}

TEST_F(GameArtTest, TheFarmStartsWithRealArtForEverySpriteItsSceneAndContentName) {
    const auto dir = std::filesystem::temp_directory_path() / ("tillfolk-gameart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Manager::ResetStatics();
    SaveManager::saving = false;
    engine::Random::InitState(5);

    engine::LogCapture log;
    std::vector<std::string> missing;
    {
        engine::TestWorld world;
        // After the world, which resets the folder: a save left in the shared default folder
        // would bring up the main menu in place of a new farm.
        engine::App::SetDataDir(dir.string());
        world.LoadScene(FarmSceneDefinition());
        world.StepFrames(60);
        engine::Scene& scene = world.scene();
        Manager& m = *Manager::Find();
        ASSERT_TRUE(m.Started());
        // The pictures that templates make when they are used: an inventory row, the cards.
        scene.Instantiate(m.templateItemSlotDisplay);
        // Every building, with its door, and the destruction list's row and stripe.
        for (const BuildingData* b : engine::Content::Shared().LoadAll<BuildingData>("Buildings")) {
            Placeholders(b->sprite, b->name, missing);
            if (b->isObject) {
                engine::SceneObject& ob = scene.Instantiate(b->templateBuildingObject);
                if (const auto* door = ob.GetComponentInChildren<DoorFunctionality>(true))
                    for (const auto& s : door->doorSprites) Placeholders(s, b->name + " door", missing);
            }
        }
        scene.Instantiate(m.destructionListTemplate);
        scene.Instantiate(m.destructionListBackgroundTemplate);
        // A shop entry and a quick-pick entry.
        scene.Instantiate(m.templateShopSlotObject);
        scene.Instantiate(m.template_displayWithinSeedPopup);
        for (const auto& s : m.sortingVisibility) Placeholders(s, "edit-layer toggle", missing);
        // The ponds' reeds and lily pads.
        if (const PondDetailManager* ponds = scene.FindFirst<PondDetailManager>(true))
            for (const auto& t : ponds->allPrefabPondDetails)
                Placeholders(t.ob.GetComponent<engine::SpriteRenderer>()->sprite(), t.storedID, missing);
        for (const auto& s : m.focusButtonCheckBoxes) Placeholders(s, "check box", missing);
        if (PopupController* popups = scene.FindFirst<PopupController>()) {
            scene.Instantiate(popups->itemPopupTemplate);
            scene.Instantiate(popups->messagePopupTemplate);
        }

        for (const auto* r : scene.FindAll<engine::SpriteRenderer>(true)) Placeholders(r->sprite(), r->object().name(), missing);
        for (const auto* i : scene.FindAll<engine::Image>(true)) Placeholders(i->sprite(), i->object().name(), missing);
        for (const auto* map : scene.FindAll<engine::Tilemap>(true)) {
            std::vector<engine::TileBase*> tiles(static_cast<std::size_t>(map->GetUsedTilesCount()));
            map->GetUsedTiles(tiles);
            for (const engine::TileBase* t : tiles)
                if (const auto* tile = dynamic_cast<const engine::Tile*>(t))
                    Placeholders(tile->sprite, "tilemap " + map->object().name(), missing);
        }
        // The ground tiles the farm paints with, whether on screen or not.
        // (The farm layer's pond cell draws nothing: the water layer's rule tile shows the pond.)
        std::vector<std::shared_ptr<engine::TileBase>> groundTiles{m.farm_Empty, m.farm_Unwatered, m.farm_Watered, m.forestTile};
        // And every tile a building lays, the build grid's too.
        for (const std::string& name : BuildingCatalogue::TileNames())
            if (name != "debug" && name != "pond") groundTiles.push_back(BuildingCatalogue::Tile(name));
        for (const auto& tile : groundTiles) {
            const auto* t = dynamic_cast<const engine::Tile*>(tile.get());
            ASSERT_NE(t, nullptr);
            ASSERT_NE(t->sprite, nullptr) << t->name();
            Placeholders(t->sprite, "tile", missing);
        }
    }
    engine::Content& content = engine::Content::Shared();
    for (const char* folder : {"Plants", "Weeds"})
        for (const PlantData* p : content.LoadAll<PlantData>(folder)) {
            for (const auto& s : p->growthSprites) Placeholders(s, p->name, missing);
            for (const auto& s : p->particleSpritesToUse) Placeholders(s, p->name, missing);
            Placeholders(p->displaySprite, p->name, missing);
            Placeholders(p->treeTrunkSprite, p->name, missing);
            Placeholders(p->treeShadowSprite, p->name, missing);
        }
    for (const Item* item : content.LoadAll<Item>("Items")) Placeholders(item->displaySprite, item->itemName, missing);
    for (const CosmeticData* hat : content.LoadAll<CosmeticData>("Cosmetics")) Placeholders(hat->mainSprite, hat->name, missing);

    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    EXPECT_EQ(missing, std::vector<std::string>{});
    std::vector<std::string> warned;
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Warning && e.text.find("was not found") != std::string::npos) warned.push_back(e.text);
    EXPECT_EQ(warned, std::vector<std::string>{});
    std::filesystem::remove_all(dir);
}

}  // namespace

// The area tools as `tillfolk --screenshot` draws them off-screen, held against what a player sees
// at a glance: a dragged rectangle's white outline with the confirmation pop-up over it, the gold
// marks over crops waiting for the harvest, a pasture's wooden outline and its corner posts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/content/Content.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Texture2D.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;

class AreaToolsScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("tillfolk-areashot-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::App::SetDataDir((dir_ / "data").string());
        engine::Content::Shared().Clear();
        engine::SpriteRegistry::Global().Clear();
        ASSERT_GT(GameArt::LoadAtlases(), 0);
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(2024);
        {
            engine::SdlSession session(engine::SdlSession::Mode::Offscreen);
            engine::World world;
            session.Attach(world);
            world.LoadScene(FarmSceneDefinition());
            engine::HeadlessDriver driver(world);
            // Past the opening splash (1.6 s, then its slide out).
            driver.RunFor(3.0);
            Manager& m = *Manager::Find();
            engine::Content& content = engine::Content::Shared();
            const PlantData* wheat = content.Find<PlantData>("Plants", "Plant_Wheat");
            // Ripe wheat in the field's last column, marked for the workers.
            for (int y = -2; y <= 1; ++y) {
                const auto cell = m.GetFarmTileAt(0, y);
                m.CreateSeedObject(cell, wheat, Vec3(0.5f, y + 0.5f, 0.0f), true, 0.02f, false, nullptr);
                m.PlantSeed(cell->tilePos, cell);
                cell->growthAmount = wheat->growthTimeInSeconds;
                cell->isMarkedForHarvest = true;
            }
            m.ap_wasMarked = true;
            // A pasture in the grass, and a rectangle of the field waiting to be planted.
            m.CreatePasture(Vec3(-6, 2, 0), Vec3(-3, 5, 0));
            const Item* seed = content.FindById<Item>("Items", "wheat_seed");
            m.plantToPlant = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{seed, 4, {}, {}});
            m.inventory.push_back(m.plantToPlant);
            m.SetGoldCurrency(50);
            m.areaPlant = true;
            m.ap_startPos = engine::Vec3i(-4, -2, 0);
            m.ap_endPos = engine::Vec3i(-2, 0, 0);
            m.ap_waitingForConfirm = true;
            driver.RunFrames(5);
            // The wheat may be swaying (brushed by a passing worker, or in the wind, as chance
            // has it): the marks are looked at on still plants.
            for (int y = -2; y <= 1; ++y) {
                if (engine::Transform* plant = m.GetFarmTileAt(0, y)->objectTrans.Get()) {
                    plant->SetLocalRotation(engine::Quaternion::identity());
                    plant->SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
                }
            }
            session.renderer().Render(world);
            session.WriteScreenshot(dir_ / "area.png");
            const engine::Camera* camera = engine::Camera::Main();
            ASSERT_NE(camera, nullptr);
            const auto at = [&](float x, float y) {
                const Vec3 s = camera->WorldToScreenPoint(Vec3(x, y, 0));
                return std::pair<int, int>(static_cast<int>(s.x), static_cast<int>(s.y));
            };
            outline_ = at(-4.1f, -1.0f);
            popup_ = at(-2.5f, -0.5f + 0.6f);
            mark_ = at(0.5f - 0.125f, 1.8f + 0.3f);
            post_ = at(-5.5f, 2.5f);
        }
        engine::Content::Shared().Clear();
        shot_ = engine::Texture2D::LoadPNG(dir_ / "area.png");
    }
    static void TearDownTestSuite() {
        shot_.reset();
        fs::remove_all(dir_);
        SDL_Quit();
    }

    void SetUp() override { ASSERT_NE(shot_, nullptr) << "the farm could not be drawn"; }

    // The pixel at a screen point (rows from the bottom, as the screen counts).
    static Color At(std::pair<int, int> p) { return shot_->GetPixel(p.first, p.second); }

    static inline fs::path dir_;
    static inline std::shared_ptr<engine::Texture2D> shot_;
    static inline std::pair<int, int> outline_, popup_, mark_, post_;
};

TEST_F(AreaToolsScreenshot, TheRectangleHasAWhiteOutline) {
    const Color c = At(outline_);
    EXPECT_GT(c.r + c.g + c.b, 2.4f) << c.r << " " << c.g << " " << c.b;
}

TEST_F(AreaToolsScreenshot, ThePopupStandsOverTheRectangle) {
    const Color c = At(popup_);
    EXPECT_GT(c.r, c.b + 0.1f) << "a wooden panel: " << c.r << " " << c.g << " " << c.b;
}

TEST_F(AreaToolsScreenshot, AMarkedCropHasAGoldMarkAndAPastureCornerAWoodenPost) {
    const Color mark = At(mark_);
    EXPECT_GT(mark.r, mark.b + 0.25f) << mark.r << " " << mark.g << " " << mark.b;
    EXPECT_GT(mark.g, mark.b + 0.1f);
    const Color post = At(post_);
    EXPECT_GT(post.r, post.g) << post.r << " " << post.g << " " << post.b;
    EXPECT_GT(post.g, post.b);
}

}  // namespace

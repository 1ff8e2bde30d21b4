// The menus as `tillfolk --screenshot` draws them off-screen: the inventory open on its side bar,
// the description pop-up opening toward the middle from a button at the screen's edge, and the
// pause panel with the farm dimmed behind it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#include "tests/app/OffscreenFarm.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;

std::pair<int, int> ScreenOf(const engine::Transform& t) {
    // An overlay's points are screen pixels already.
    const engine::Camera* camera = engine::RectUtility::CameraFor(t);
    const Vec3 s = camera ? camera->WorldToScreenPoint(t.position()) : t.position();
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}

class MenusScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(OffscreenFarm::Prepare("menushot", dir_));
        {
            OffscreenFarm farm;
            engine::HeadlessDriver& driver = farm.driver;
            Manager& m = *Manager::Find();
            if (engine::RectTransform* notice = m.earlyPopupRect.Get()) notice->object().SetActive(false);
            farm.Shot(dir_ / "farm.png");

            m.OpenInventory();
            driver.RunFor(0.6);
            // The pop-up of the inventory's button, at the screen's left edge.
            engine::Transform& button = m.inventoryButton->transform();
            m.dp_currentDescription = "Inventory";
            m.dp_InWorldPos = button.position();
            m.dp_descriptionPopupActive = true;
            m.dp_set = false;
            driver.RunFor(0.3);
            farm.Shot(dir_ / "inventory.png");
            button_ = ScreenOf(button);
            box_ = ScreenOf(m.dp_expansionBox->transform());
            barTop_ = m.tabHolderObject->offsetMax().y;

            m.dp_descriptionPopupActive = false;
            m.OpenInventory();
            m.Settings_ClosePause();
            driver.RunFor(1.0);
            farm.Shot(dir_ / "pause.png");
            pauseOpen_ = m.pauseMenuMain->object().activeSelf();
        }
        engine::Content::Shared().Clear();
        farm_ = engine::Texture2D::LoadPNG(dir_ / "farm.png");
        inventory_ = engine::Texture2D::LoadPNG(dir_ / "inventory.png");
        pause_ = engine::Texture2D::LoadPNG(dir_ / "pause.png");
        // TILLFOLK_KEEP_SHOTS=DIR keeps the pictures to look at.
        if (const char* keep = std::getenv("TILLFOLK_KEEP_SHOTS")) {
            for (const char* name : {"farm.png", "inventory.png", "pause.png"}) {
                fs::copy_file(dir_ / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
            }
        }
    }
    static void TearDownTestSuite() {
        farm_.reset();
        inventory_.reset();
        pause_.reset();
        fs::remove_all(dir_);
        SDL_Quit();
    }

    void SetUp() override { ASSERT_TRUE(farm_ && inventory_ && pause_) << "the farm could not be drawn"; }

    static float Brightness(const std::shared_ptr<engine::Texture2D>& shot, int x, int y) {
        const Color c = shot->GetPixel(x, y);
        return c.r + c.g + c.b;
    }

    static inline fs::path dir_;
    static inline std::shared_ptr<engine::Texture2D> farm_, inventory_, pause_;
    static inline std::pair<int, int> button_, box_;
    static inline float barTop_ = 0.0f;
    static inline bool pauseOpen_ = false;
};

TEST_F(MenusScreenshot, ThePopupOpensTowardTheMiddleFromAButtonAtTheEdge) {
    // The button stands at the left edge: the box opens to its right, at the button's height.
    EXPECT_LT(button_.first, 1920 * 0.12);
    EXPECT_GT(box_.first, button_.first + 40);
    EXPECT_NEAR(box_.second, button_.second, 2);
}

TEST_F(MenusScreenshot, TheSideBarStandsOpenWithTheInventory) { EXPECT_FLOAT_EQ(barTop_, -242.0f); }

TEST_F(MenusScreenshot, ThePausePanelDimsTheFarmBehindIt) {
    ASSERT_TRUE(pauseOpen_);
    // A corner of the screen, outside the pause card: the backdrop darkens it.
    float before = 0.0f, after = 0.0f;
    for (int x = 100; x < 400; x += 50) {
        before += Brightness(farm_, x, 540);
        after += Brightness(pause_, x, 540);
    }
    EXPECT_LT(after, before * 0.75f) << before << " " << after;
}

}  // namespace

// The worker list as `tillfolk --screenshot` draws it off-screen: the list open with a few
// workers' rows (one wearing a hat, with its upgrade panel open), held against what a player sees
// at a glance: the rows' pale planks, the panel's wood, the worn hat over its worker.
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
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/CosmeticData.h"
#include "game/workers/LittleGuy.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;

// The screen point of a world point, and of the middle of an interface element (the interface
// stands in front of the camera).
std::pair<int, int> OnScreen(Vec3 world) {
    const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}
std::pair<int, int> Middle(const engine::RectTransform& r) {
    const auto c = r.GetWorldCorners();
    return OnScreen((c[0] + c[2]) * 0.5f);
}

class WorkerListScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("tillfolk-listshot-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::App::SetDataDir((dir_ / "data").string());
        engine::Content::Shared().Clear();
        engine::SpriteRegistry::Global().Clear();
        ASSERT_GT(GameArt::LoadAtlases(), 0);
        Manager::ResetStatics();
        SaveManager::saving = false;
        engine::Random::InitState(2611);
        {
            engine::SdlSession session(engine::SdlSession::Mode::Offscreen);
            engine::World world;
            session.Attach(world);
            world.LoadScene(FarmSceneDefinition());
            engine::HeadlessDriver driver(world);
            // Past the opening splash (1.6 s, then its slide out).
            driver.RunFor(3.0);
            Manager& m = *Manager::Find();
            LittleGuy& first = *m.littleGuys.front();
            for (const GuyType type : {GuyType::Wheat, GuyType::Kale}) {
                engine::SceneObject& ob =
                    world.scene().Instantiate(WorkerTemplate(), first.transform().position() + Vec3(1.0f, 0.0f, 0.0f),
                                              engine::Quaternion::identity());
                LittleGuy& g = *ob.GetComponent<LittleGuy>();
                g.SetLittleGuyType(type, nullptr);
                g.playerSetName = type == GuyType::Wheat ? "Wil" : "Kit";
                m.littleGuys.emplace_back(g);
                m.AddLittleGuySlot(g, static_cast<int>(m.littleGuys.size()) - 1);
            }
            for (const CosmeticData* hat : engine::Content::Shared().LoadAll<CosmeticData>("Cosmetics"))
                if (hat->idNum == 3) first.SetCosmeticHat(hat);
            first.levelup_CurrentLevel = 2;
            first.highlighted = true;
            m.OpenLittleGuyMenu();
            m.littleGuySlots.front().slotRef->GetChild(1).GetChild(1).GetComponent<engine::Button>()->onClick.Invoke();
            driver.RunFrames(30);
            session.renderer().Render(world);
            session.WriteScreenshot(dir_ / "list.png");
            ASSERT_NE(engine::Camera::Main(), nullptr);
            plank_ = Middle(*engine::RectTransform::AsRectTransform(m.littleGuySlots[2].slotRef->GetChild(0).transform()));
            upgrades_ = Middle(*m.littleGuyUpgradeMenu);
            hat_ = OnScreen(first.hatRender->transform().position() + Vec3(0.0f, 0.15f, 0.0f));
        }
        engine::Content::Shared().Clear();
        shot_ = engine::Texture2D::LoadPNG(dir_ / "list.png");
        if (const char* keep = std::getenv("TILLFOLK_KEEP_SHOT")) fs::copy_file(dir_ / "list.png", keep, fs::copy_options::overwrite_existing);
    }
    static void TearDownTestSuite() {
        shot_.reset();
        fs::remove_all(dir_);
        SDL_Quit();
    }

    void SetUp() override { ASSERT_NE(shot_, nullptr) << "the farm could not be drawn"; }
    static Color At(std::pair<int, int> p) { return shot_->GetPixel(p.first, p.second); }

    static inline fs::path dir_;
    static inline std::shared_ptr<engine::Texture2D> shot_;
    static inline std::pair<int, int> plank_, upgrades_, hat_;
};

TEST_F(WorkerListScreenshot, TheRowsArePalePlanks) {
    const Color c = At(plank_);
    EXPECT_GT(c.r + c.g, 1.6f) << c.r << " " << c.g << " " << c.b;
    EXPECT_GT(c.r, c.b + 0.2f) << c.r << " " << c.g << " " << c.b;
}

TEST_F(WorkerListScreenshot, TheUpgradePanelIsDarkWood) {
    const Color c = At(upgrades_);
    EXPECT_GT(c.r, c.b + 0.1f) << c.r << " " << c.g << " " << c.b;
    EXPECT_LT(c.r + c.g + c.b, 1.8f) << c.r << " " << c.g << " " << c.b;
}

TEST_F(WorkerListScreenshot, TheTopHatSitsOnItsWorker) {
    const Color c = At(hat_);
    EXPECT_LT(c.r + c.g + c.b, 1.2f) << "a dark hat: " << c.r << " " << c.g << " " << c.b;
}

}  // namespace

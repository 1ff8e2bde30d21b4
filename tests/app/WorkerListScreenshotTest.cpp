// The worker list as `tillfolk --screenshot` draws it off-screen: the list open with a few
// workers' rows (one wearing a hat, with its upgrade panel open), held against what a player sees
// at a glance: the rows' pale planks, the panel's wood, the worn hat over its worker.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "game/scene/WorkerTemplate.h"
#include "game/shared/CosmeticData.h"
#include "game/workers/LittleGuy.h"
#include "tests/app/OffscreenFarm.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;

// The screen point of a point of the world or of the interface (an overlay's points are screen
// pixels already), and of the middle of an interface element.
std::pair<int, int> OnScreen(const engine::Camera* camera, Vec3 at) {
    const Vec3 s = camera ? camera->WorldToScreenPoint(at) : at;
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}
std::pair<int, int> Middle(const engine::RectTransform& r) {
    // Corners 0 and 2 are used as opposite corners, so half their sum is the middle wherever the
    // pivot sits: (100, 40) and (300, 80) give (200, 60).
    const auto c = r.GetWorldCorners();
    return OnScreen(engine::RectUtility::CameraFor(r), (c[0] + c[2]) * 0.5f);
}

// The farm is drawn once for the whole suite. The tests then look at single pixels of the saved
// picture, at points worked out while the farm was still alive.
class WorkerListScreenshot : public ::testing::Test {
protected:
    // A failed ASSERT here leaves the function early with shot_ still null, which SetUp turns into
    // a failure of each test.
    static void SetUpTestSuite() {
        ASSERT_TRUE(OffscreenFarm::Prepare("listshot", dir_));
        {
            OffscreenFarm farm;
            engine::World& world = farm.world;
            Manager& m = *Manager::Find();
            LittleGuy& first = *m.littleGuys.front();
            // Both workers are placed one unit to the right of the first.
            for (const GuyType type : {GuyType::Wheat, GuyType::Kale}) {
                engine::SceneObject& ob =
                    world.scene().Instantiate(WorkerTemplate(), first.transform().position() + Vec3(1.0f, 0.0f, 0.0f),
                                              engine::Quaternion::identity());
                LittleGuy& g = *ob.GetComponent<LittleGuy>();
                g.SetLittleGuyType(type, nullptr);
                g.playerSetName = type == GuyType::Wheat ? "Wil" : "Kit";
                m.littleGuys.emplace_back(g);
                // The slot's index is the worker's place in littleGuys, so the worker has to be
                // added to the list first.
                m.AddLittleGuySlot(g, static_cast<int>(m.littleGuys.size()) - 1);
            }
            for (const CosmeticData* hat : engine::Content::Shared().LoadAll<CosmeticData>("Cosmetics"))
                if (hat->idNum == 3) first.SetCosmeticHat(hat);
            first.levelup_CurrentLevel = 2;
            first.highlighted = true;
            m.OpenLittleGuyMenu();
            // The button is reached by its place in the row, the second child of the row's second
            // child, so reordering the row's children breaks this line.
            m.littleGuySlots.front().slotRef->GetChild(1).GetChild(1).GetComponent<engine::Button>()->onClick.Invoke();
            farm.driver.RunFrames(30);
            farm.Shot(dir_ / "list.png");
            ASSERT_NE(engine::Camera::Main(), nullptr);
            // The points are taken after the shot with no frame run in between, so they match what
            // was drawn. The farm must still exist here.
            plank_ = Middle(*engine::RectTransform::AsRectTransform(m.littleGuySlots[2].slotRef->GetChild(0).transform()));
            upgrades_ = Middle(*m.littleGuyUpgradeMenu);
            hat_ = OnScreen(engine::Camera::Main(), first.hatRender->transform().position() + Vec3(0.0f, 0.15f, 0.0f));
        }
        // The shared content is cleared once the inner scope has destroyed the farm.
        engine::Content::Shared().Clear();
        shot_ = engine::Texture2D::LoadPNG(dir_ / "list.png");
        // Here the variable names the file to write, not a directory.
        if (const char* keep = std::getenv("TILLFOLK_KEEP_SHOT")) fs::copy_file(dir_ / "list.png", keep, fs::copy_options::overwrite_existing);
    }
    static void TearDownTestSuite() {
        shot_.reset();
        fs::remove_all(dir_);
        SDL_Quit();
    }

    // A fatal failure in SetUp keeps the test body from running, so At does not dereference a null
    // picture.
    void SetUp() override { ASSERT_NE(shot_, nullptr) << "the farm could not be drawn"; }
    static Color At(std::pair<int, int> p) { return shot_->GetPixel(p.first, p.second); }

    static inline fs::path dir_;
    static inline std::shared_ptr<engine::Texture2D> shot_;
    static inline std::pair<int, int> plank_, upgrades_, hat_;
};

TEST_F(WorkerListScreenshot, TheRowsArePalePlanks) {
    // A pale plank such as (0.9, 0.8, 0.6) passes both checks. Plain white passes the first and
    // fails the second, having no more red than blue.
    const Color c = At(plank_);
    EXPECT_GT(c.r + c.g, 1.6f) << c.r << " " << c.g << " " << c.b;
    EXPECT_GT(c.r, c.b + 0.2f) << c.r << " " << c.g << " " << c.b;
}

TEST_F(WorkerListScreenshot, TheUpgradePanelIsDarkWood) {
    // The sum keeps out pale wood: (0.9, 0.8, 0.6) adds up to 2.3, while a brown such as (0.5,
    // 0.35, 0.2) gives 1.05.
    const Color c = At(upgrades_);
    EXPECT_GT(c.r, c.b + 0.1f) << c.r << " " << c.g << " " << c.b;
    EXPECT_LT(c.r + c.g + c.b, 1.8f) << c.r << " " << c.g << " " << c.b;
}

TEST_F(WorkerListScreenshot, TheTopHatSitsOnItsWorker) {
    const Color c = At(hat_);
    EXPECT_LT(c.r + c.g + c.b, 1.2f) << "a dark hat: " << c.r << " " << c.g << " " << c.b;
}

}  // namespace

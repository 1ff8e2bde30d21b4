// The farm as `tillfolk --screenshot` draws it off-screen, held against what a player sees at a
// glance rather than a stored picture: the pond is blue, the forest green, the tilled soil brown.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Texture2D.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

// A cell's inner part on screen (its edges may blend into the neighbours), in image pixels.
struct Area {
    int x0, y0, x1, y1;
};

class FarmScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("tillfolk-farmshot-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::App::SetDataDir((dir_ / "data").string());
        engine::Content::Shared().Clear();
        engine::SpriteRegistry::Global().Clear();
        ASSERT_GT(GameArt::LoadAtlases(), 0);
        Manager::ResetStatics();
        SaveManager::saving = false;
        // One forest for every run: its kinds are drawn at random, and a run of red maples
        // must not decide whether the forest reads green.
        engine::Random::InitState(2024);
        const FarmLayout layout = FarmLayout::Authored();
        {
            engine::SdlSession session(engine::SdlSession::Mode::Offscreen);
            engine::World world;
            session.Attach(world);
            world.LoadScene(FarmSceneDefinition());
            // Past the opening splash (1.6 s, then its slide out).
            engine::HeadlessDriver(world).RunFor(3.0);
            session.renderer().Render(world);
            session.WriteScreenshot(dir_ / "farm.png");
            const engine::Camera* camera = engine::Camera::Main();
            ASSERT_NE(camera, nullptr);
            const auto areas = [&](const CellRect& r, const std::function<bool(int, int)>& keep) {
                std::vector<Area> out;
                for (int x = r.x; x < r.x + r.width; ++x)
                    for (int y = r.y; y < r.y + r.height; ++y) {
                        if (!keep(x, y)) continue;
                        const engine::Vec3 a = camera->WorldToScreenPoint({x + 0.2f, y + 0.2f, 0});
                        const engine::Vec3 b = camera->WorldToScreenPoint({x + 0.8f, y + 0.8f, 0});
                        out.push_back({static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)});
                    }
                return out;
            };
            const auto all = [](int, int) { return true; };
            pond_ = areas(layout.pond, all);
            soil_ = areas(layout.dirt, all);
            // The forest left of the clearing, clear of the interface's buttons.
            forest_ = areas({layout.owned.x - 5, layout.owned.y + 4, 4, layout.owned.height - 4}, all);
        }
        engine::Content::Shared().Clear();
        shot_ = engine::Texture2D::LoadPNG(dir_ / "farm.png");
    }
    static void TearDownTestSuite() {
        shot_.reset();
        fs::remove_all(dir_);
        SDL_Quit();
    }

    void SetUp() override { ASSERT_NE(shot_, nullptr) << "the farm could not be drawn"; }

    // The share of the areas' pixels (rows from the bottom, as the screen counts) that pass.
    static double Share(const std::vector<Area>& areas, bool (*pass)(Color)) {
        int total = 0, passing = 0;
        for (const Area& a : areas)
            for (int y = std::max(a.y0, 0); y < std::min(a.y1, shot_->height()); ++y)
                for (int x = std::max(a.x0, 0); x < std::min(a.x1, shot_->width()); ++x) {
                    ++total;
                    passing += pass(shot_->GetPixel(x, y)) ? 1 : 0;
                }
        EXPECT_GT(total, 0) << "the area is off the screen";
        return total == 0 ? 0.0 : static_cast<double>(passing) / total;
    }

    static inline fs::path dir_;
    static inline std::shared_ptr<engine::Texture2D> shot_;
    static inline std::vector<Area> pond_, soil_, forest_;
};

bool Blue(Color c) { return c.b > c.r + 0.08f && c.b + 0.05f >= c.g; }
bool Green(Color c) { return c.g > c.r + 0.04f && c.g > c.b + 0.04f; }
// Leaves: the green trees' and the red maples' (how many maples stand depends on the draws).
bool Leaves(Color c) { return Green(c) || (c.r > c.g + 0.04f && c.g > c.b + 0.04f); }
bool Brown(Color c) { return c.r >= c.g && c.g + 0.02f >= c.b && c.r > c.b + 0.06f; }

TEST_F(FarmScreenshot, ThePondIsMostlyBlue) { EXPECT_GT(Share(pond_, Blue), 0.6); }
TEST_F(FarmScreenshot, TheForestIsMostlyLeaves) {
    EXPECT_GT(Share(forest_, Leaves), 0.6);
    EXPECT_GT(Share(forest_, Green), 0.2) << "green trees stand among the maples";
}
TEST_F(FarmScreenshot, TheTilledSoilIsMostlyBrown) { EXPECT_GT(Share(soil_, Brown), 0.6); }

}  // namespace

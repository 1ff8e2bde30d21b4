// The goal panel and the goal-complete banner as the off-screen renderer draws them, held
// against what a player sees: the open panel's dark wood on the right, and the banner's cream
// box in the middle of the screen once the first goal is met.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Texture2D.h"
#include "game/farm/Manager.h"
#include "game/production/ProgressRefHolder.h"
#include "game/production/ProgressUnlockManager.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/scene/GameArt.h"
#include "game/workers/ItemHeld.h"

namespace {

namespace fs = std::filesystem;

// Share of the area's pixels that pass.
template <class F>
double Share(const engine::Texture2D& shot, int x0, int y0, int x1, int y1, F&& pass) {
    int all = 0;
    int passing = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++all;
            passing += pass(shot.GetPixel(x, y)) ? 1 : 0;
        }
    return all ? static_cast<double>(passing) / all : 0.0;
}

}  // namespace

TEST(ProgressScreenshot, TheOpenPanelAndTheBannerShowWhereThePlayerLooks) {
    const fs::path dir = fs::temp_directory_path() / ("tillfolk-progressshot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::App::SetDataDir((dir / "data").string());
    engine::Content::Shared().Clear();
    engine::SpriteRegistry::Global().Clear();
    ASSERT_GT(GameArt::LoadAtlases(), 0);
    Manager::ResetStatics();
    SaveManager::saving = false;
    ProgressUnlockManager::progressUnlockActive = false;
    engine::Random::InitState(2024);
    {
        engine::SdlSession session(engine::SdlSession::Mode::Offscreen);
        engine::World world;
        session.Attach(world);
        world.LoadScene(FarmSceneDefinition());
        engine::HeadlessDriver driver(world);
        driver.RunFor(3.0);  // past the opening splash
        Manager& m = *world.scene().FindFirst<Manager>(true);
        m.progressRefHolder->OpenProgress();
        driver.RunFor(0.5);
        session.renderer().Render(world);
        session.WriteScreenshot(dir / "panel.png");

        const ProgressLevelData& goal = *m.allProgressDatas.at(0);
        for (const ProgressLevelItem& line : goal.requiredItemsToUnlock)
            m.AddItems({ItemHeld{line.item, {}}}, line.quantityNeeded > 1, line.quantityNeeded);
        driver.RunFor(7.0);
        session.renderer().Render(world);
        session.WriteScreenshot(dir / "banner.png");
    }
    const auto panel = engine::Texture2D::LoadPNG(dir / "panel.png");
    const auto banner = engine::Texture2D::LoadPNG(dir / "banner.png");
    const int w = panel->width();
    const int h = panel->height();
    // The open panel's wood: dark and warm, red above blue.
    const auto wood = [](engine::Color c) { return c.r < 0.45f && c.r > c.b && c.g < 0.35f; };
    EXPECT_GT(Share(*panel, w * 86 / 100, h * 40 / 100, w * 94 / 100, h * 50 / 100, wood), 0.5);
    // The banner's cream paper around the middle of the screen.
    const auto cream = [](engine::Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.75f; };
    EXPECT_GT(Share(*banner, w * 40 / 100, h * 60 / 100, w * 60 / 100, h * 66 / 100, cream), 0.3);
    if (const char* keep = std::getenv("TILLFOLK_KEEP_SCREENSHOTS")) {
        fs::copy_file(dir / "panel.png", fs::path(keep) / "panel.png", fs::copy_options::overwrite_existing);
        fs::copy_file(dir / "banner.png", fs::path(keep) / "banner.png", fs::copy_options::overwrite_existing);
    }
    engine::Content::Shared().Clear();
    fs::remove_all(dir);
}

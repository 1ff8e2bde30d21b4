// The journal as the off-screen renderer draws it, on each of its four pages: the window's
// parchment fills the middle of the screen and the chosen page's tiles show on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "game/interface/Journal.h"
#include "tests/app/OffscreenFarm.h"

namespace {

namespace fs = std::filesystem;

const char* const kPages[] = {"plants.png", "achievements.png", "workers.png", "stats.png"};

// Share of the screen's middle third that is light parchment.
double Parchment(const engine::Texture2D& shot) {
    const int x0 = shot.width() / 3;
    const int y0 = shot.height() / 3;
    int all = 0;
    int light = 0;
    for (int y = y0; y < 2 * y0; ++y)
        for (int x = x0; x < 2 * x0; ++x) {
            const auto c = shot.GetPixel(x, y);
            ++all;
            light += c.r > 0.8f && c.g > 0.75f && c.b > 0.65f ? 1 : 0;
        }
    return all ? static_cast<double>(light) / all : 0.0;
}

}  // namespace

TEST(JournalScreenshot, EachPageShowsOnTheOpenWindow) {
    fs::path dir;
    ASSERT_TRUE(OffscreenFarm::Prepare("journalshot", dir));
    bool shown[4] = {};
    {
        OffscreenFarm farm;
        Manager& m = *Manager::Find();
        m.Settings_CloseJournal();
        farm.driver.RunFor(1.0);
        Journal& j = *farm.world.scene().FindFirst<Journal>(true);
        for (int page = 0; page < 4; ++page) {
            j.SelectTab(j.tabs[static_cast<std::size_t>(page)].tabObj.Get());
            farm.driver.RunFor(page == 1 ? 1.5 : 0.3);
            shown[page] = j.tabs[static_cast<std::size_t>(page)].mainObj->activeInHierarchy();
            farm.Shot(dir / kPages[page]);
        }
    }
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(kPages[page]);
        EXPECT_TRUE(shown[page]);
        const auto shot = engine::Texture2D::LoadPNG(dir / kPages[page]);
        ASSERT_TRUE(shot);
        EXPECT_GT(Parchment(*shot), 0.3);
    }
    // TILLFOLK_KEEP_SHOTS=DIR keeps the pictures to look at.
    if (const char* keep = std::getenv("TILLFOLK_KEEP_SHOTS")) {
        for (const char* name : kPages)
            fs::copy_file(dir / name, fs::path(keep) / ("journal-" + std::string(name)), fs::copy_options::overwrite_existing);
    }
    fs::remove_all(dir);
    SDL_Quit();
}

// The pointer over a growing crop, drawn off-screen as `tillfolk --screenshot` draws it: the
// hover panel shows over the crop in its own colour.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/shared/PlantData.h"
#include "tests/app/OffscreenFarm.h"

namespace {

namespace fs = std::filesystem;

// Plants a half-grown wheat crop, puts a scripted pointer over it and checks that the hover panel
// is active and painted in its own Image colour. The crop is set up on the live Manager, then
// simulated time lets the hover take effect before the picture is written. The panel's colour and
// place come from the scene, the drawn colour from the picture read back.
TEST(CursorScreenshot, ThePanelShowsOverTheHoveredCrop) {
    fs::path dir;
    ASSERT_TRUE(OffscreenFarm::Prepare("cursorshot", dir));
    // Filled while the farm lives and checked after it, since the panel they describe goes away
    // with the world.
    engine::Color drawn, own;
    bool shown = false;
    {
        OffscreenFarm farm;
        Manager& m = *Manager::Find();
        if (engine::RectTransform* notice = m.earlyPopupRect.Get()) notice->object().SetActive(false);
        const CellRect dirt = FarmLayout::Authored().dirt;
        const int x = dirt.x + 1, y = dirt.y + 1;
        const PlantData* wheat = engine::Content::Shared().Find<PlantData>("Plants", "Plant_Wheat");
        ASSERT_NE(wheat, nullptr);
        const auto cell = m.GetFarmTileAt(x, y);
        m.CreateSeedObject(cell, wheat, engine::Vec3(x + 0.5f, y + 0.5f, 0.0f), true, 0.0f, false, nullptr);
        m.PlantSeed(cell->tilePos, cell);
        // Half the growing time: a plant that needs 60 s would stand at 30, neither fresh nor
        // ripe.
        cell->growthAmount = 0.5f * wheat->growthTimeInSeconds;
        const engine::Vec3 at = engine::Camera::Main()->WorldToScreenPoint(engine::Vec3(x + 0.4f, y + 0.6f, 0.0f));
        engine::InputScript::MovePointer(engine::Vec2(at.x, at.y));
        // Shot draws the world as it stands, so the pointer's move has to be run through first.
        farm.driver.RunFor(0.5);
        farm.Shot(dir / "crop.png");

        engine::SceneObject& canvas = *m.mainCursorCanvas;
        shown = canvas.activeInHierarchy();
        engine::SceneObject& panel = *canvas.FirstChild();
        own = panel.GetComponent<engine::Image>()->color();
        // A point inside the panel, left of its centred lines.
        const auto c = static_cast<engine::RectTransform&>(panel.transform()).GetWorldCorners();
        // c[0] and c[2] are opposite corners: for a panel from 100 to 200 across this gives x =
        // 108, halfway up.
        const engine::Vec3 inside(c[0].x + 0.08f * (c[2].x - c[0].x), (c[0].y + c[2].y) / 2, 0.0f);
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(inside);
        const auto picture = engine::Texture2D::LoadPNG(dir / "crop.png");
        ASSERT_TRUE(picture);
        // Pixel rows count from the bottom as screen points do, so s.y needs no flip.
        drawn = picture->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // TILLFOLK_KEEP_SHOTS=DIR keeps the picture to look at.
    if (const char* keep = std::getenv("TILLFOLK_KEEP_SHOTS")) {
        fs::copy_file(dir / "crop.png", fs::path(keep) / "cursor-crop.png", fs::copy_options::overwrite_existing);
    }
    engine::Content::Shared().Clear();
    fs::remove_all(dir);
    SDL_Quit();

    EXPECT_TRUE(shown);
    EXPECT_NEAR(drawn.r, own.r, 0.1f);
    EXPECT_NEAR(drawn.g, own.g, 0.1f);
    EXPECT_NEAR(drawn.b, own.b, 0.1f);
}

}  // namespace

// The farm drawn off-screen as `tillfolk --screenshot` draws it, with a sign standing at the
// pond's edge: the reflections change pixels, and every pixel they change lies over the water the
// mask shows. The picture is kept for a look (TILLFOLK_REFLECTIONS_SHOT names where).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlWorldDrawer.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Tilemap.h"
#include "game/world/SpriteOverseer.h"
#include "tests/app/OffscreenFarm.h"

namespace {

namespace fs = std::filesystem;

TEST(ReflectionsScreenshot, ReflectionsLieOverTheWaterOnly) {
    fs::path dir;
    ASSERT_TRUE(OffscreenFarm::Prepare("reflections", dir));
    const char* env = std::getenv("TILLFOLK_REFLECTIONS_SHOT");
    const fs::path shot = env ? fs::path(env) : dir / "reflections.png";
    {
        engine::LogCapture log;
        std::optional<OffscreenFarm> farm;
        farm.emplace();
        engine::Scene& scene = farm->world.scene();
        Manager& m = *scene.FindFirst<Manager>();
        ASSERT_TRUE(m.started);
        SpriteOverseer& overseer = *scene.FindFirst<SpriteOverseer>();
        // The farm layer's pond cells show the water beneath them.
        const FarmLayout layout = FarmLayout::Authored();
        for (int x = layout.pond.x; x < layout.pond.x + layout.pond.width; ++x)
            for (int y = layout.pond.y; y < layout.pond.y + layout.pond.height; ++y)
                m.farmTilemap->SetColor(engine::Vec3i(x, y, 0), engine::Color(1, 1, 1, 0));
        // A sign on the pond's top edge: its reflection hangs down over the water.
        auto& sign = scene.CreateObject("PondSign");
        sign.transform().SetPosition(engine::Vec3(layout.pond.x + 1.5f, layout.pond.y + layout.pond.height + 0.05f, 0));
        sign.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteNamed("sign"));
        farm->driver.RunFor(1.2);  // a pass
        ASSERT_FALSE(overseer.allReflections.empty());

        engine::SdlOffscreen& target = *farm->session.offscreen();
        const int w = target.width(), h = target.height();
        const auto frame = [&] {
            farm->session.renderer().Render(farm->world);
            std::vector<engine::Color32> px(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = target.PixelAt(x, y);
            return px;
        };
        const std::vector<engine::Color32> with = frame();
        farm->session.WriteScreenshot(shot);
        for (const auto& holder : overseer.allReflections)
            if (engine::SpriteRenderer* r = holder.spriteRenderer.Get()) r->SetEnabled(false);
        const std::vector<engine::Color32> without = frame();

        // Screen pixels back to the world, and the mask's cells around a point.
        const engine::Camera& camera = *engine::Camera::Main();
        const engine::Matrix4x4 toWorld = engine::SdlWorldDrawer::WorldToPixel(camera, w, h).inverse();
        const engine::Texture2D& mask = *overseer.debugWaterMaskPreview;
        const auto waterNear = [&](engine::Vec3 p) {
            const int j = static_cast<int>(std::floor((p.x - overseer.maskOrigin.x) * overseer.pixelsPerUnit));
            const int i = static_cast<int>(std::floor((p.y - overseer.maskOrigin.y) * overseer.pixelsPerUnit));
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj) {
                    const int a = j + dj, b = i + di;
                    if (a >= 0 && b >= 0 && a < mask.width() && b < mask.height() && mask.GetPixel(a, b).r > 0.5f)
                        return true;
                }
            return false;
        };
        int changed = 0, dry = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const engine::Color32 a = with[static_cast<std::size_t>(y) * w + x];
                const engine::Color32 b = without[static_cast<std::size_t>(y) * w + x];
                if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
                ++changed;
                // PixelAt counts rows from the bottom; the view matrix's from the top.
                const engine::Vec3 p = toWorld.MultiplyPoint3x4(
                    engine::Vec3(static_cast<float>(x) + 0.5f, static_cast<float>(h - 1 - y) + 0.5f, 0.0f));
                if (!waterNear(p)) ++dry;
            }
        EXPECT_GT(changed, 500);
        EXPECT_EQ(dry, 0);
        EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "was not found"));
        EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Warning, "no clip"));
    }
    EXPECT_TRUE(fs::exists(shot));
    engine::Content::Shared().Clear();
    if (!env) fs::remove_all(dir);
    SDL_Quit();
}

}  // namespace

// The off-screen path of `tillfolk --screenshot`: a session without a display draws a frame
// and writes it as a PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSession.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Steps a small world without a window, draws it into an off-screen target and checks the PNG that
// comes out by size and by two pixels. A moving red box makes the picture depend on how many
// frames ran, so a file holding the first frame would fail. A second test covers a path that can't
// be written.
struct Mover : Component {
    void OnFrame() override { transform().SetPosition({transform().position().x + 0.05f, 0, 0}); }
};

TEST(SdlScreenshotTest, AnOffscreenSessionWritesTheLastFrameAsPng) {
    const auto file = std::filesystem::temp_directory_path() / ("tillfolk-shot-" + std::to_string(::getpid()) + ".png");
    {
        TestWorld world;
        // The size is set before the session is made, because the off-screen target takes its
        // width from it.
        Screen::SetSize(64, 48);
        SdlSession session(SdlSession::Mode::Offscreen);
        EXPECT_TRUE(App::IsHeadless());
        ASSERT_NE(session.offscreen(), nullptr);
        EXPECT_EQ(session.offscreen()->width(), 64);
        world.scene().CreateObject("Camera").AddComponent<Camera>();
        auto& box = world.scene().CreateObject("Box");
        box.AddComponent<Mover>();
        auto tex = std::make_shared<Texture2D>(1, 1);
        tex->SetPixel(0, 0, Color::red());
        tex->Apply();
        box.AddComponent<SpriteRenderer>().SetSprite(Sprite::Create("box", tex, Rect(0, 0, 1, 1), Vec2(0.5f, 0.5f), 1));
        HeadlessDriver driver(world);
        // 30 frames in half a second, each adding 0.05 to x, put the box at x = 1.5.
        EXPECT_EQ(driver.RunFor(0.5), 30);
        session.renderer().Render(world);
        session.WriteScreenshot(file);
    }
    // Read back after the inner scope has ended, so the file has to hold up without the session.
    auto image = Texture2D::LoadPNG(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 64);
    EXPECT_EQ(image->height(), 48);
    // 48 pixels for 10 units: the box moved 1.5 units right of the centre, 7.2 pixels.
    EXPECT_GT(image->GetPixel(39, 24).r, 0.9f);
    // The box is 4.8 pixels wide around x = 39.2, so the old centre at 32 must be background
    // again.
    EXPECT_LT(image->GetPixel(32, 24).r, 0.1f);
    std::filesystem::remove(file);
}

TEST(SdlScreenshotTest, AnUnwritablePathIsAClearError) {
    SdlOffscreen target(8, 8);
    EXPECT_THROW(target.WritePng("/nonexistent-folder/shot.png"), std::exception);
}

}  // namespace
}  // namespace engine

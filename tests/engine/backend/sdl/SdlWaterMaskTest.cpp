// Reflections drawn off-screen through a published water mask: the masked layer and the
// reflection material show only over the mask's water, with the sprite's own texture
// coordinates; other renderers are untouched; without a mask, the reflection material is not drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlDrawContext.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWorldDrawer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr int kSize = 100;  // camera size 5: 10 pixels a unit, the origin in the middle
constexpr int kMaskLayer = 8;

std::string Show(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
bool IsBlack(Color32 c) { return c.r < 8 && c.g < 8 && c.b < 8; }
bool IsGreen(Color32 c) { return c.g > 200 && c.r < 40 && c.b < 40; }
bool IsBlue(Color32 c) { return c.b > 200 && c.r < 40 && c.g < 40; }

class SdlWaterMaskTest : public ::testing::Test {
protected:
    TestWorld world;
    SdlOffscreen target{kSize, kSize};
    SdlRenderer renderer{target.renderer()};
    SpritePtr halves;  // 8 x 8 units: green on its left half, blue on its right; pivot in the middle
    std::shared_ptr<Texture2D> mask;

    void SetUp() override {
        Screen::SetSize(kSize, kSize);
        auto& cam = world.scene().CreateObject("Main Camera");
        cam.SetTag(Camera::kMainCameraTag);
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        auto tex = std::make_shared<Texture2D>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, x < 4 ? Color(0, 1, 0, 1) : Color(0, 0, 1, 1));
        tex->Apply();
        halves = Sprite::Create("halves", tex, Rect(0, 0, 8, 8), Vec2(4, 4), 1);
        // One mask pixel a world unit over the whole view: water left of x = 0, and the one
        // unit square from (2, 2) to (3, 3).
        mask = std::make_shared<Texture2D>(10, 10, TextureFormat::R8);
        mask->SetFilterMode(FilterMode::Point);
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) mask->SetPixel(j, i, Color(j < 5 || (j == 7 && i == 7) ? 1.0f : 0.0f, 0, 0, 1));
        mask->Apply();
        Publish(mask);
    }
    void TearDown() override { Publish(nullptr); }

    static void Publish(std::shared_ptr<Texture2D> t) {
        Shader::SetGlobalTexture("_WaterMaskTex", std::move(t));
        Shader::SetGlobalVector("_WaterMaskRect", Vec4(-5, -5, 10, 10));
        Shader::SetGlobalFloat("_WaterMaskLayer", static_cast<float>(kMaskLayer));
    }
    SpriteRenderer& Add(int layer, bool reflectionMaterial = false) {
        auto& o = world.scene().CreateObject("Sprite");
        o.SetLayer(layer);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(halves);
        if (reflectionMaterial) r.SetSharedMaterial(std::make_shared<Material>(Shader::Find(Shader::kReflection)));
        return r;
    }
    // The pixel at a world point.
    Color32 At(float x, float y) const {
        return target.PixelAt(static_cast<int>(50 + 10 * x), static_cast<int>(50 + 10 * y));
    }
};

TEST_F(SdlWaterMaskTest, TheMaskedLayerShowsOnlyOverWaterWithItsOwnTexture) {
    Add(kMaskLayer);
    renderer.Render(world);
    struct Case {
        float x, y;
        bool (*expect)(Color32);
    };
    for (const Case c : {Case{-3.5f, 0.5f, IsGreen}, Case{-0.5f, -3.5f, IsGreen}, Case{0.5f, 0.5f, IsBlack},
                         Case{3.5f, -3.5f, IsBlack}, Case{2.5f, 2.5f, IsBlue} /* the island, the texture's right half */,
                         Case{2.5f, 3.5f, IsBlack}, Case{-4.5f, 0.5f, IsBlack} /* water, but past the sprite */})
        EXPECT_TRUE(c.expect(At(c.x, c.y))) << "(" << c.x << ", " << c.y << "): " << Show(At(c.x, c.y));
    EXPECT_GT(renderer.context().quads, 0);
}

TEST_F(SdlWaterMaskTest, AFlippedOrTurnedReflectionKeepsItsTextureAndStaysOverWater) {
    SpriteRenderer& r = Add(kMaskLayer);
    r.SetFlipX(true);
    renderer.Render(world);
    EXPECT_TRUE(IsBlue(At(-3.5f, 0.5f))) << Show(At(-3.5f, 0.5f));
    EXPECT_TRUE(IsGreen(At(2.5f, 2.5f))) << Show(At(2.5f, 2.5f));

    r.SetFlipX(false);
    r.transform().SetRotation(Quaternion::Euler(0, 0, 45));
    renderer.Render(world);
    int shown = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool water = x < 50 || (x >= 70 && x < 80 && y >= 70 && y < 80);
            const Color32 c = target.PixelAt(x, y);
            if (!water) {
                ASSERT_TRUE(IsBlack(c)) << "pixel (" << x << ", " << y << "): " << Show(c);
            } else if (!IsBlack(c)) {
                ++shown;
            }
        }
    EXPECT_GT(shown, 1000);
}

TEST_F(SdlWaterMaskTest, TheReflectionMaterialIsMaskedOnAnyLayerAndOtherRenderersAreNot) {
    Add(0, true);
    renderer.Render(world);
    EXPECT_TRUE(IsGreen(At(-3.5f, 0.5f)));
    EXPECT_TRUE(IsBlack(At(0.5f, 0.5f))) << Show(At(0.5f, 0.5f));

    world.scene().Destroy(*world.scene().FindRoot("Sprite"));
    world.StepFrame();
    Add(0);
    renderer.Render(world);
    EXPECT_TRUE(IsGreen(At(-3.5f, 0.5f)));
    EXPECT_TRUE(IsBlue(At(0.5f, 0.5f))) << Show(At(0.5f, 0.5f));
}

TEST_F(SdlWaterMaskTest, WithoutAMaskTheReflectionMaterialIsNotDrawnAndAChangedMaskIsReadAgain) {
    Add(3, true);
    Publish(nullptr);
    renderer.Render(world);
    EXPECT_TRUE(IsBlack(At(-3.5f, 0.5f))) << Show(At(-3.5f, 0.5f));

    // The same texture, its water moved to the right half.
    Add(kMaskLayer);
    Publish(mask);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) mask->SetPixel(j, i, Color(j >= 5 ? 1.0f : 0.0f, 0, 0, 1));
    mask->Apply();
    renderer.Render(world);
    EXPECT_TRUE(IsBlack(At(-3.5f, 0.5f))) << Show(At(-3.5f, 0.5f));
    EXPECT_TRUE(IsBlue(At(3.5f, 0.5f))) << Show(At(3.5f, 0.5f));
}

}  // namespace
}  // namespace engine

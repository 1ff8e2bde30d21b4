/*
 * Checks the image settings that decide size, fill and visibility, and what UiWorld makes of them.
 * Boxes are placed around the centre of the canvas at (960, 540), then measured directly or looked
 * up through Raycast, which gives the frontmost graphic that takes hits, and BuildDrawList, which
 * fills a vector from back to front. The two can disagree, since an image may be drawn without
 * taking hits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiWorld.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;
using uitest::ExpectNear;
using uitest::UiFixture;

namespace {

TEST_F(UiFixture, NativeSizeIsTheSpriteRectTimesAHundredOverItsPixelsPerUnit) {
    auto texture = std::make_shared<Texture2D>(64, 64);
    auto& image = *Box("Icon", {0, 0}, {10, 10}).GetComponent<Image>();
    auto& rt = *image.rectTransform();
    // The anchors start apart so that finding them equal later proves that SetNativeSize brought
    // them together.
    rt.SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    image.SetNativeSize();  // no sprite: nothing
    EXPECT_EQ(rt.sizeDelta(), Vec2(10, 10));

    image.SetSprite(Sprite::Create("Seed", texture, {0, 0, 32, 16}, {16, 8}, 100.0f));
    image.SetNativeSize();
    EXPECT_EQ(rt.rect().size(), Vec2(32, 16));
    EXPECT_EQ(rt.anchorMax(), rt.anchorMin());
    // 16 pixels x 100 / 16 pixels per unit = 100 on each axis. The sprite before it, at 100 pixels
    // per unit, kept its 32 x 16.
    image.SetSprite(Sprite::Create("Pixel art", texture, {0, 0, 16, 16}, {8, 8}, 16.0f));
    image.SetNativeSize();
    ExpectNear(rt.rect().size(), {100, 100});
}

TEST_F(UiFixture, FillAmountAndOriginAreKeptInRange) {
    auto& image = *Box("Bar", {0, 0}, {10, 10}).GetComponent<Image>();
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillOrigin(Origin360::Top);
    EXPECT_EQ(image.fillOrigin(), 2);
    image.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
    // Amounts outside 0 to 1 are clamped, but NaN has no nearest end of the range and is refused.
    EXPECT_THROW(image.SetFillAmount(std::nanf("")), std::invalid_argument);
    EXPECT_THROW(image.SetFillOrigin(4), std::out_of_range);
    EXPECT_EQ(image.fillOrigin(), 2);
    EXPECT_TRUE(image.raycastTarget());
}

TEST_F(UiFixture, OnlyEnabledRaycastTargetsOnShownCanvasesTakeHits) {
    SceneObject& back = Box("Back", {0, 0}, {200, 200});
    SceneObject& front = Box("Front", {0, 0}, {100, 100});
    UiWorld& uiWorld = world.Extension<UiWorld>();
    const Vec2 centre{960, 540};
    EXPECT_EQ(uiWorld.Raycast(centre).object, &front);
    front.GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(uiWorld.Raycast(centre).object, &back);
    back.GetComponent<Image>()->SetEnabled(false);
    EXPECT_FALSE(uiWorld.Raycast(centre));

    // A raw image takes hits too; a disabled canvas hides its tree from hits and drawing.
    SceneObject& fog = world.scene().CreateObject<RectTransform>("Fog", &canvasObject);
    fog.AddComponent<RawImage>();
    EXPECT_EQ(uiWorld.Raycast(centre).object, &fog);
    std::vector<UiDrawItem> items;
    uiWorld.BuildDrawList(items);
    ASSERT_EQ(items.size(), 2u);  // Front (no hits, still drawn) and Fog
    EXPECT_NE(dynamic_cast<RawImage*>(items[1].graphic), nullptr);
    canvas.SetEnabled(false);
    EXPECT_FALSE(uiWorld.Raycast(centre));
    // The vector still holds two items from the call above, so this also shows that BuildDrawList
    // drops old content.
    uiWorld.BuildDrawList(items);
    EXPECT_TRUE(items.empty());
}

TEST_F(UiFixture, DrawListRunsBackToFrontWithPlacement) {
    SceneObject& a = Box("A", {-100, 0}, {50, 50});
    SceneObject& b = Box("B", {100, 0}, {50, 50});
    SceneObject& popupCanvas = world.scene().CreateObject<RectTransform>("Popup");
    // Sorting order outranks creation order: this canvas is made last but drawn first.
    popupCanvas.AddComponent<Canvas>().SetSortingOrder(-1);
    SceneObject& c = Box("C", {0, 0}, {50, 50}, &popupCanvas);
    std::vector<UiDrawItem> items;
    world.Extension<UiWorld>().BuildDrawList(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(&items[0].graphic->object(), &c);  // the lower sorting order first
    EXPECT_EQ(&items[1].graphic->object(), &a);
    EXPECT_EQ(&items[2].graphic->object(), &b);
    EXPECT_EQ(items[0].canvas, popupCanvas.GetComponent<Canvas>());
    // A's pivot is at 960 - 100 = 860. The item's rect is measured from that pivot, so it starts
    // at minus half the size, -25.
    ExpectNear(items[1].localToWorld.MultiplyPoint3x4({0, 0, 0}), {860, 540, 0});
    EXPECT_EQ(items[1].rect, Rect(-25, -25, 50, 50));
}

}  // namespace

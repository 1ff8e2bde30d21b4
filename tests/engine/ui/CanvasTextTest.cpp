/*
 * Checks that rich and plain texts placed under a canvas behave as its graphics: drawn in
 * hierarchy order, faded by groups and hit by the pointer. A label lies over a button and a
 * caption beside it, so a hit on the label also shows whether the click travels up to the button.
 * The last test adds a text outside the canvas and checks that each kind stays in its own list,
 * the canvas's draw list or the world's draw order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawOrder.h"
#include "engine/text/PlainText.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiWorld.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// A 200 x 100 button at the centre of the screen with a label over it, and a plain-text
// caption to its right (x 1160..1260).
struct CanvasTextFixture : UiFixture {
    // Members are initialised from top to bottom and later ones use earlier ones, so this order
    // must be kept: the label needs the button's object as its parent.
    SceneObject& buttonObject = Box("Buy", {0, 0}, {200, 100});
    Button& button = buttonObject.AddComponent<Button>();
    SceneObject& labelObject = world.scene().CreateObject<RectTransform>("Label", &buttonObject);
    RichText& label = labelObject.AddComponent<RichText>();
    SceneObject& captionObject = world.scene().CreateObject<RectTransform>("Caption", &canvasObject);
    PlainText& caption = captionObject.AddComponent<PlainText>();
    UiWorld& uiWorld = world.Extension<UiWorld>();
    int clicks = 0;
    const Vec2 onLabel{960, 540}, onCaption{1210, 540};

    CanvasTextFixture() {
        auto& labelRect = RectOf(labelObject);
        // Anchors at both corners and no size delta make the label exactly as large as the button,
        // so the label covers it completely.
        labelRect.SetAnchors({0, 0}, {1, 1});
        labelRect.SetSizeDelta({0, 0});
        label.SetText("Buy");
        // Counted from the middle of the screen: 960 + 250 = 1210, the x of onCaption.
        RectOf(captionObject).SetAnchoredPosition({250, 0});
        caption.SetText("12 gold");
        button.onClick.AddListener([this] { ++clicks; });
    }
    std::vector<UiDrawItem> DrawList() {
        std::vector<UiDrawItem> items;
        uiWorld.BuildDrawList(items);
        return items;
    }
};

TEST_F(CanvasTextFixture, TextsUnderACanvasAreInItsDrawListInHierarchyOrder) {
    const std::vector<UiDrawItem> items = DrawList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic, buttonObject.GetComponent<Image>());
    EXPECT_EQ(items[1].graphic, &label);  // over its button
    EXPECT_EQ(items[2].graphic, &caption);
    // The rect is in the text's own space, around its pivot; localToWorld is what moves it to its
    // place on the screen, as the next check on the caption shows.
    EXPECT_EQ(items[1].rect, Rect(-100, -50, 200, 100));  // stretched over the button
    EXPECT_EQ(items[1].rect, label.layoutRect());
    uitest::ExpectNear(items[2].localToWorld.MultiplyPoint3x4({0, 0, 0}), {1210, 540, 0});

    // Faded by the groups above, left out when disabled.
    buttonObject.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    caption.SetEnabled(false);
    const std::vector<UiDrawItem> faded = DrawList();
    // The button's image and the label are left, and the group on the button fades its child too.
    ASSERT_EQ(faded.size(), 2u);
    EXPECT_EQ(faded[1].graphic, &label);
    EXPECT_FLOAT_EQ(faded[1].alpha, 0.5f);
}

TEST_F(CanvasTextFixture, ARaycastTargetTextIsHitAndPassesTheClickUpToItsButton) {
    const UiHit onText = uiWorld.Raycast(onLabel);
    // The raycast names the topmost graphic, the label, not the button that reacts. Click and
    // selection then go to the button above it in the hierarchy.
    EXPECT_EQ(onText.object, &labelObject);
    EXPECT_EQ(onText.graphic, &label);
    EXPECT_EQ(onText.canvas, &canvas);
    ui.Click(onLabel);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Current().currentSelected(), &buttonObject);

    const UiHit onPlain = uiWorld.Raycast(onCaption);
    EXPECT_EQ(onPlain.object, &captionObject);
    EXPECT_EQ(onPlain.graphic, &caption);
    // Raycast takes any point, but IsPointerOverUI asks about the pointer itself, so the pointer
    // has to be moved there first.
    ui.Move(onCaption);
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI());
}

TEST_F(CanvasTextFixture, ATextThatIsNoRaycastTargetLetsThePointerThrough) {
    label.SetRaycastTarget(false);
    // With the label out of the way the ray meets the button's own image, so the click still
    // counts.
    EXPECT_EQ(uiWorld.Raycast(onLabel).object, &buttonObject);
    ui.Click(onLabel);
    EXPECT_EQ(clicks, 1);

    caption.SetRaycastTarget(false);
    // A hit that found nothing converts to false.
    EXPECT_FALSE(uiWorld.Raycast(onCaption));
    ui.Move(onCaption);
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI());
    // Still drawn: taking hits and being drawn are apart.
    EXPECT_EQ(DrawList().size(), 3u);

    // A disabled text takes no hits either.
    caption.SetRaycastTarget(true);
    caption.SetEnabled(false);
    EXPECT_FALSE(uiWorld.Raycast(onCaption));
}

TEST_F(CanvasTextFixture, CanvasTextsStayOutOfTheWorldOrderAndWorldTextsOutOfTheCanvas) {
    // Created without a parent, so no canvas lies above it and its text belongs to the world's
    // draw order.
    SceneObject& sign = world.scene().CreateObject("Sign");
    auto& worldText = sign.AddComponent<RichText>();
    worldText.SetText("Shop");
    worldText.SetLayoutSize({4, 1});
    EXPECT_FALSE(worldText.isInCanvas());
    EXPECT_TRUE(label.isInCanvas());

    std::vector<DrawOrder::Entry> order;
    DrawOrder::Of(world).Build(order);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].renderer, &worldText);
    for (const UiDrawItem& item : DrawList()) EXPECT_NE(item.graphic, &worldText);

    // Off and on again, each stays where it belongs.
    labelObject.SetActive(false);
    // Switching an object off and on makes its text join a list anew, which is where a canvas text
    // could slip into the world order; the checks below would then find two entries.
    labelObject.SetActive(true);
    sign.SetActive(false);
    DrawOrder::Of(world).Build(order);
    // Build replaces what the vector held, so the entry from the earlier call is gone.
    EXPECT_TRUE(order.empty());
    sign.SetActive(true);
    DrawOrder::Of(world).Build(order);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].renderer, &worldText);
    EXPECT_EQ(DrawList().size(), 3u);
}

}  // namespace

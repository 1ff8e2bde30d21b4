// The in-game interface's fade, the tool buttons' highlight and the side bar's pin.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/scene/FarmScene.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::Color;

// At 2.5 a second the fade from 1 to 0 takes 0.4 s: after three steps of 0.1 s a quarter is left,
// and the fourth ends at exactly 0. Coming back takes two such steps. Interactivity changes in the
// call itself, before alpha has moved.
TEST(InterfaceFade, HidesInFourTenthsAndComesBackInTwoWithInteractivity) {
    TinyFarm farm;
    Manager& m = farm.manager();
    engine::CanvasGroup& group = *m.fadeOutGroup;
    m.StartFadeCanvas(true);
    EXPECT_TRUE(m.isFading);
    EXPECT_FALSE(group.interactable());
    EXPECT_FALSE(group.blocksRaycasts());
    for (int i = 0; i < 3; ++i) m.Update_CanvasFadeHandler(0.1f);
    EXPECT_GT(group.alpha(), 0.0f);
    m.Update_CanvasFadeHandler(0.1f);
    EXPECT_EQ(group.alpha(), 0.0f);

    // Hiding again changes only the speed.
    m.fadeSpeed = 99.0f;
    // The 99 set just above must be overwritten with 2.5, while the target, the present value and
    // the blocked pointer stay as the finished fade left them.
    m.StartFadeCanvas(true);
    EXPECT_EQ(m.fadeSpeed, 2.5f);
    EXPECT_EQ(m.desiredFade, 0.0f);
    EXPECT_EQ(m.currentFade, 0.0f);
    EXPECT_FALSE(group.interactable());

    m.StartFadeCanvas(false);
    EXPECT_TRUE(group.interactable());
    EXPECT_TRUE(group.blocksRaycasts());
    m.Update_CanvasFadeHandler(0.1f);
    EXPECT_GT(group.alpha(), 0.0f);
    EXPECT_LT(group.alpha(), 1.0f);
    m.Update_CanvasFadeHandler(0.1f);
    EXPECT_EQ(group.alpha(), 1.0f);
    // At rest the group's alpha is left to others (the full panels fade it too).
    group.SetAlpha(0.3f);
    m.Update_CanvasFadeHandler(0.1f);
    EXPECT_EQ(group.alpha(), 0.3f);
}

// Ordinary tools replace one another, and choosing the lit one again puts it out. The area
// planting button's image is the exception: it stays in selectedTools beside the ordinary tool, so
// after the last choice the list holds area and b.
TEST(ToolHighlight, OneToolAtATimeButTheAreaPlantingButtonStaysLit) {
    TinyFarm farm;
    Manager& m = farm.manager();
    m.ui_baseColor = Color(1, 1, 1, 1);
    m.ui_highlightedColor = Color(1, 0.8f, 0.2f, 1);
    engine::SceneObject& canvas = *farm.scene().FindRoot("Canvas");
    engine::Image& a = UiRect(canvas, "A", {}, {}).object().AddComponent<engine::Image>();
    engine::Image& b = UiRect(canvas, "B", {}, {}).object().AddComponent<engine::Image>();
    engine::Image& area = *m.ap_areaPlantButton->object().GetComponent<engine::Image>();

    m.SelectTool(&a);
    m.SelectTool(&b);
    EXPECT_EQ(a.color(), m.ui_baseColor);
    EXPECT_EQ(b.color(), m.ui_highlightedColor);
    ASSERT_EQ(m.selectedTools.size(), 1u);
    m.SelectTool(&b);
    EXPECT_EQ(b.color(), m.ui_baseColor);
    EXPECT_TRUE(m.selectedTools.empty());

    m.SelectTool(&area);
    m.SelectTool(&a);
    EXPECT_EQ(area.color(), m.ui_highlightedColor);
    EXPECT_EQ(a.color(), m.ui_highlightedColor);
    m.SelectTool(&b);
    EXPECT_EQ(area.color(), m.ui_highlightedColor);
    EXPECT_EQ(a.color(), m.ui_baseColor);
    EXPECT_EQ(m.selectedTools.size(), 2u);
}

// Sprite 0 is the picture for unlocked and sprite 1 for locked. Two presses bring back both the
// flag and the picture.
TEST(SideBarLock, ThePinTogglesTheLockAndItsPicture) {
    TinyFarm farm;
    Manager& m = farm.manager();
    ASSERT_TRUE(m.sb_lockButton);
    ASSERT_TRUE(m.sb_lockButtonSprites[0] && m.sb_lockButtonSprites[1]);
    EXPECT_FALSE(m.sb_locked);
    m.LockButtonPress();
    EXPECT_TRUE(m.sb_locked);
    EXPECT_EQ(m.sb_lockButton->sprite(), m.sb_lockButtonSprites[1]);
    m.LockButtonPress();
    EXPECT_FALSE(m.sb_locked);
    EXPECT_EQ(m.sb_lockButton->sprite(), m.sb_lockButtonSprites[0]);
}

}  // namespace

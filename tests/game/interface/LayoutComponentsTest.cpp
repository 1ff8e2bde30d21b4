// The list container that shares its height, the wobble, the decorations and the window border.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/PointerEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/layout/AnimationFunctions.h"
#include "game/interface/layout/ContentFitter.h"
#include "game/interface/layout/UIEnhancements.h"
#include "game/interface/layout/UIEnhancer.h"
#include "game/interface/layout/UIHeightAdjustedElements.h"
#include "game/interface/layout/WindowBorderHandler.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

// A list of equal rows under one height-sharing container, stepped at 0.02 s a frame. The
// constructor leaves it one frame in, when the rows have their fitters but have not yet settled.
struct ListWorld {
    engine::TestWorld world{0.02};
    RectTransform* list = nullptr;
    std::vector<RectTransform*> rows;

    ListWorld(float height, int count, float rowHeight) {
        // The timer is static and outlives a world, so a value left by an earlier test would
        // change the timing of this one.
        UIHeightAdjustedElements::timer = 0.0f;
        SceneObject& ob = world.scene().CreateObject<RectTransform>("List");
        list = static_cast<RectTransform*>(&ob.transform());
        list->SetSizeDelta(Vec2(300, height));
        for (int i = 0; i < count; ++i) {
            SceneObject& row = ob.CreateChild<RectTransform>("Row" + std::to_string(i));
            auto* r = static_cast<RectTransform*>(&row.transform());
            // Anchors and pivot at the top centre make the first row's y 0 and let lower rows
            // count downwards as negative values.
            r->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
            r->SetPivot(Vec2(0.5f, 1));
            r->SetSizeDelta(Vec2(300, rowHeight));
            rows.push_back(r);
        }
        // Added after the rows, so they are all there when the component first looks at its
        // children.
        ob.AddComponent<UIHeightAdjustedElements>();
        world.StepFrames(1);
    }
    // The fitter is added by the container, not by this struct, so the lookup holds only after the
    // frame stepped in the constructor.
    ContentFitter& Fitter(int i) { return *rows[i]->object().GetComponent<ContentFitter>(); }
};

TEST(UIHeightAdjustedElements, ShareTheHeightStackedFromTheTop) {
    ListWorld w(400, 3, 50);
    w.world.StepFrames(60);
    // Two gaps of 10 leave 380 of the 400, so each row gets 126.67. The second row starts at
    // -(126.67 + 10) and the third at twice that.
    const float y[] = {0.0f, -136.66667f, -273.33334f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(w.rows[i]->rect().height, 126.66667f, 1e-3f) << i;
        EXPECT_NEAR(w.rows[i]->anchoredPosition().y, y[i], 1e-3f) << i;
        EXPECT_NE(w.rows[i]->object().GetComponent<ContentFitter>(), nullptr) << "every row gets its fitter";
    }
}

TEST(UIHeightAdjustedElements, AHoveredRowGrowsToItsMultipleAndTheRowsShareAgainAfter) {
    // The share is (320 - 20) / 3 = 100, equal to the starting height, so any change seen later
    // comes from the hover.
    ListWorld w(320, 3, 100);
    w.world.StepFrames(60);
    w.Fitter(0).sizeMultOnHover = 1.5f;
    w.Fitter(0).OnHoverEnter({});
    w.world.StepFrames(15);  // 0.3 s
    EXPECT_NEAR(w.rows[0]->rect().height, 150.0f, 1e-3f);
    w.world.StepFrames(30);
    // The hovered row takes 100 * 1.5 = 150. Of the 300 left after the gaps, the other two share
    // 150, which is 75 each.
    EXPECT_NEAR(w.rows[1]->rect().height, 75.0f, 0.5f) << "the others share the rest";
    EXPECT_NEAR(w.rows[2]->anchoredPosition().y, -(150.0f + 10 + 75 + 10), 0.5f);
    w.Fitter(0).OnHoverExit({});
    w.world.StepFrames(60);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w.rows[i]->rect().height, 100.0f, 1e-3f) << i;
}

TEST(UIHeightAdjustedElements, EveryRowForcedLeavesNoShareToDivide) {
    ListWorld w(320, 2, 100);
    // Forced rows are left out of the sharing. With both forced, there are no rows to divide by,
    // and each must keep its 100 instead of the usual (320 - 10) / 2 = 155.
    for (int i = 0; i < 2; ++i) w.Fitter(i).forcedSize = true;
    w.world.StepFrames(20);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(w.rows[i]->rect().height, 100.0f, 1e-3f);
}

// A bare object in a world with steps of 0.02 s. The world is declared first because the object is
// created from it.
struct Probe {
    engine::TestWorld world{0.02};
    SceneObject& ob = world.scene().CreateObject("Probe");
};

TEST(UIEnhancements, AWobbleTiltsSwingsAndSettlesAndACallRestartsIt) {
    Probe p;
    auto& fx = p.ob.AddComponent<UIEnhancements>();
    p.world.StepFrames(1);
    fx.DoWobble(4.0f);
    EXPECT_TRUE(fx.routining);
    // Two frames are 0.04 s, still inside the first swing. The third reaches 0.06 s, where the
    // target changes sign.
    p.world.StepFrames(2);
    EXPECT_EQ(fx.spring->targetValue, -4.0f) << "first toward -scale";
    p.world.StepFrames(1);
    EXPECT_EQ(fx.spring->targetValue, 4.0f) << "+scale after 0.06 s";
    p.world.StepFrames(2);
    // Called in the middle of the second swing. Without a restart the next frame would complete
    // 0.12 s and set the target to 0, so the -4 below proves that the sequence began again.
    fx.DoWobble(4.0f);
    p.world.StepFrames(1);
    EXPECT_EQ(fx.spring->targetValue, -4.0f) << "restarted";
    p.world.StepFrames(5);
    EXPECT_EQ(fx.spring->targetValue, 0.0f) << "0 after another 0.06 s";
    // The target reaching 0 does not end the wobble: the spring still has to come to rest, and
    // these 4 s give it time. It ends at exactly 0, leaving no small tilt behind.
    p.world.StepFrames(200);
    EXPECT_FALSE(fx.routining);
    EXPECT_EQ(fx.spring->currentValue, 0.0f);
}

TEST(UIEnhancements, PeriodicEffectsRunAsRepeatingCallsUnlessWobbling) {
    Probe p;
    auto& fx = p.ob.AddComponent<UIEnhancements>();
    fx.rotateBackNForth = true;
    fx.scaleVertical = true;
    fx.speedRot = fx.speedSize = 2.0f;
    fx.scaleRot = 10.0f;
    fx.scaleSize = 0.5f;
    p.world.StepFrames(10);
    // Each effect runs as a repeating call under its method's name, and only those switched on are
    // started, so RotateCirc is absent.
    EXPECT_TRUE(fx.IsInvoking("RotateBackNForth"));
    EXPECT_TRUE(fx.IsInvoking("ScaleVertical"));
    EXPECT_FALSE(fx.IsInvoking("RotateCirc"));
    EXPECT_NE(p.ob.transform().localEulerAngles().z, 0.0f);
    EXPECT_NE(p.ob.transform().localScale().y, 1.0f);
    // The wobble has priority: while the flag is set, the periodic effects leave the transform
    // alone, so the scale stays at the value held here.
    fx.wobbling = true;
    const auto held = p.ob.transform().localScale();
    p.world.StepFrames(5);
    EXPECT_EQ(p.ob.transform().localScale(), held);
}

TEST(UIEnhancer, SpinsByItsSpeedPerPhysicsStep) {
    Probe p;
    auto& fx = p.ob.AddComponent<UIEnhancer>();
    fx.spin = true;
    // 50 steps of 0.02 s make one second, so the angle equals the default speed in degrees a
    // second.
    p.world.StepFrames(50);
    EXPECT_NEAR(p.ob.transform().localEulerAngles().y, 20.0f, 0.5f) << "20 degrees a second";
}

TEST(WindowBorderHandler, SetsAndClearsItsFlagAndSide) {
    engine::TestWorld world;
    Manager& m = world.scene().CreateObject("Manager").AddComponent<Manager>();
    SceneObject& ob = world.scene().CreateObject("Border");
    auto& mover = ob.AddComponent<WindowBorderHandler>();
    mover.windowMover = true;
    auto& resizer = world.scene().CreateObject("Left").AddComponent<WindowBorderHandler>();
    resizer.windowResizer = true;
    resizer.sideOfResize = SideGrabbed::Left;
    // No frame is stepped in this test: the hover events write to the Manager directly. The mover
    // must leave the resize flag alone, since the two kinds of border share one component class.
    mover.OnHoverEnter({});
    EXPECT_TRUE(m.mouseOverWindowBorder_Move);
    EXPECT_FALSE(m.mouseOverWindowBorder_Resize);
    resizer.OnHoverEnter({});
    EXPECT_TRUE(m.mouseOverWindowBorder_Resize);
    EXPECT_EQ(m.resizeSideGrabbed, SideGrabbed::Left);
    // Each border clears only its own flag, so both have to be left before the Manager reports no
    // border under the pointer.
    mover.OnHoverExit({});
    resizer.OnHoverExit({});
    EXPECT_FALSE(m.mouseOverWindowBorder_Move);
    EXPECT_FALSE(m.mouseOverWindowBorder_Resize);
}

TEST(AnimationFunctions, TheEventHidesItsObject) {
    Probe p;
    auto& fn = p.ob.AddComponent<AnimationFunctions>();
    // Animation events reach the component by name, so the string must match a registered
    // operation, and the result tells whether one was found.
    EXPECT_TRUE(fn.CallOperation("SetObjectInactive"));
    EXPECT_FALSE(p.ob.activeSelf());
}

}  // namespace

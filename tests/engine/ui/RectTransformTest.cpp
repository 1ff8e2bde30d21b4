/*
 * Checks the layout arithmetic of RectTransform: how anchors, pivot, size delta and anchored
 * position give a rect, a local position and world corners, and how these stay in step when a
 * parent changes, the canvas is scaled, or an object is copied or moved to another parent. Where
 * the canvas is unscaled, one unit is one pixel and its centre is (960, 540), so many expected
 * values are written as sums from that centre. Results are read straight after the setters with no
 * frame stepped in between, so layout has to be current at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UiWorld.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;
using uitest::ExpectNear;
using uitest::Finite;
using uitest::UiFixture;

namespace {

// A 400 x 300 panel centred on the 1920 x 1080 overlay canvas (its pivot at (960, 540)).
struct PanelFixture : UiFixture {
    SceneObject& panelObject = world.scene().CreateObject<RectTransform>("Panel", &canvasObject);
    RectTransform& panel = RectOf(panelObject);
    // The anchors and pivot keep their defaults, so the panel covers x 760 to 1160 and y 390 to
    // 690.
    PanelFixture() { panel.SetSizeDelta({400, 300}); }
    RectTransform& Child(const char* name = "Child") {
        return RectOf(world.scene().CreateObject<RectTransform>(name, &panelObject));
    }
};

// The inputs come first, then the results expected inside the 400 x 300 panel. The rect is
// measured from the child's own pivot, the local position from the panel's pivot, which is its
// centre.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;          // expected local rect
    Vec2 localPosition; // expected x, y
};

class AnchoredLayout : public PanelFixture, public ::testing::WithParamInterface<LayoutCase> {};

// The size is the parent's size times the anchor span, plus the size delta, and the rect starts at
// minus pivot times size. The pivot sits at the anchored position, counted from the point that the
// pivot fraction picks between the two anchors.
TEST_P(AnchoredLayout, RectAndPositionComeFromAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    RectTransform& rt = Child();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);

    const Rect r = rt.rect();
    ExpectNear(r.position(), c.rect.position());
    ExpectNear(r.size(), c.rect.size());
    ExpectNear(Vec2(rt.localPosition().x, rt.localPosition().y), c.localPosition);
    EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition);
    // World = canvas centre + local position + rect corner (no rotation or scale anywhere).
    ExpectNear(rt.GetWorldCorners()[0],
               {960 + c.localPosition.x + c.rect.x, 540 + c.localPosition.y + c.rect.y, 0});
}

// TopBar worked through: the width is 400 - 40 = 360 and the height 0 + 60, so with pivot (0.5, 1)
// the rect starts at (-180, -60). Its reference point is the middle of the panel's top edge, (0,
// 150), and 10 down from there gives (0, 140).
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchoredLayout,
    ::testing::Values(
        LayoutCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
        LayoutCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 50}, {0, 0, 50, 50}, {-195, -145}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}, {-40, -30, 40, 30}, {195, 145}},
        LayoutCase{"StretchedInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -145, 380, 290}, {0, 0}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 60}, {-180, -60, 360, 60}, {0, 140}},
        LayoutCase{"MiddleColumnPivotBottomLeft", {0.25f, 0}, {0.75f, 1}, {0, 0}, {10, 0}, {0, 0}, {0, 0, 200, 300},
                   {-90, -150}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A 100 x 50 box pinned 10 units inside the top-right corner of a scaled canvas.
struct ScreenCase {
    const char* name;
    int w, h;
    Vec2 reference;
};

class ScaledCorner : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScaledCorner, PinnedBoxStaysInTheCornerInScreenPixels) {
    const ScreenCase& c = GetParam();
    Screen::SetSize(c.w, c.h);
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(c.reference);
    // The scale follows the width. PortraitTall shows it: the heights differ by 2400 / 1920 =
    // 1.25, yet the scale is 1080 / 1080 = 1. In the other cases both axes give the same ratio.
    const float s = static_cast<float>(c.w) / c.reference.x;

    auto& rt = RectOf(world.scene().CreateObject<RectTransform>("Box", &canvasObject));
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({100, 50});
    rt.SetAnchoredPosition({-10, -10});

    const auto corners = rt.GetWorldCorners();
    // The far corner lies at the inset plus the size, 10 + 100 and 10 + 50, all scaled. For
    // LandscapeSmall the scale is 2/3, so the right edge is at 1280 - 6.67 = 1273.33.
    ExpectNear(corners[2], {c.w - 10 * s, c.h - 10 * s, 0}, 1e-2f);
    ExpectNear(corners[0], {c.w - 110 * s, c.h - 60 * s, 0}, 1e-2f);
    // The screen position is that of the pivot, which is the top-right corner here.
    ExpectNear(RectUtility::ScreenPosition(rt), {c.w - 10 * s, c.h - 10 * s}, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledCorner,
                         ::testing::Values(ScreenCase{"Landscape", 1920, 1080, {1678.08f, 943.92f}},
                                           ScreenCase{"LandscapeSmall", 1280, 720, {1920, 1080}},
                                           ScreenCase{"Portrait", 1080, 1920, {943.92f, 1678.08f}},
                                           ScreenCase{"PortraitTall", 1080, 2400, {1080, 1920}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(PanelFixture, OffsetsRoundTripWithAnchoredPositionAndSizeDelta) {
    struct Case {
        Vec2 pivot, position, size;
    };
    // The negative size delta in the third case still gives a real rect: the anchors span 320 x
    // 120, which leaves 300 x 80.
    for (const Case& c : {Case{{0.5f, 0.5f}, {10, 20}, {100, 50}}, Case{{0, 1}, {-7.5f, 3}, {30, 80}},
                          Case{{0.25f, 0.75f}, {0, 0}, {-20, -40}}}) {
        RectTransform& rt = Child();
        rt.SetAnchors({0.1f, 0.2f}, {0.9f, 0.6f});
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.size);
        const Vec2 min = rt.offsetMin(), max = rt.offsetMax();
        // In the first case the offsets are 10 - 50 = -40 and 20 - 25 = -5 for the minimum, and 60
        // and 45 for the maximum.
        ExpectNear(min, c.position - c.size * c.pivot);
        ExpectNear(max, c.position + c.size * (Vec2::one() - c.pivot));

        RectTransform& other = Child("Other");
        other.SetAnchors({0.1f, 0.2f}, {0.9f, 0.6f});
        // The pivot goes first because the offsets are turned into a position and size through it.
        // Changing it afterwards would shift both edges.
        other.SetPivot(c.pivot);
        other.SetOffsetMin(min);
        other.SetOffsetMax(max);
        ExpectNear(other.anchoredPosition(), c.position);
        ExpectNear(other.sizeDelta(), c.size);
        ExpectNear(other.rect().size(), rt.rect().size());
    }
}

TEST_F(PanelFixture, SettingOneOffsetKeepsTheOtherEdge) {
    RectTransform& rt = Child();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({7.45f, 7.45f});
    rt.SetOffsetMax({-3, -4});
    // Moving the left edge by 4.55 has to change the size delta and the anchored position
    // together, as either one alone would move the right edge too.
    rt.SetOffsetMin({12, 7.45f});
    ExpectNear(rt.offsetMax(), {-3, -4});
    ExpectNear(rt.offsetMin(), {12, 7.45f});
    // The rect is the panel minus the insets.
    ExpectNear(rt.GetWorldCorners()[0], {960 - 200 + 12, 540 - 150 + 7.45f, 0});
    ExpectNear(rt.GetWorldCorners()[2], {960 + 200 - 3, 540 + 150 - 4, 0});
}

TEST_F(PanelFixture, StretchedChildrenFollowTheirParentAtOnce) {
    RectTransform& bar = Child("Bar");
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    bar.SetSizeDelta({-20, 40});
    bar.SetAnchoredPosition({0, -5});
    auto& label = RectOf(world.scene().CreateObject<RectTransform>("Label", &bar.object()));
    label.SetAnchors({0, 0}, {1, 1});
    label.SetSizeDelta({0, 0});

    panel.SetSizeDelta({600, 200});
    // The bar spans the panel's width less 20, so 600 gives 580, while its height of 40 doesn't
    // depend on the panel.
    ExpectNear(bar.rect().size(), {580, 40});
    ExpectNear(bar.anchoredPosition(), {0, -5});
    ExpectNear(bar.GetWorldCorners()[1], {960 - 290, 540 + 100 - 5, 0});
    // The grandchild's world placement moved with it, read straight from its transform.
    ExpectNear(label.transform().position(), {960, 540 + 100 - 5 - 20, 0});
    // The label fills the bar, whose bottom edge is 5 + 40 = 45 below the panel's top.
    ExpectNear(label.GetWorldCorners()[3], {960 + 290, 540 + 100 - 45, 0});

    panel.SetPivot({0, 0});  // the panel now grows up and right from its position
    // The panel's bottom-left corner is now at (960, 540). The bar is inset by 10 on each side and
    // hangs 5 below the top, which is 200 higher.
    ExpectNear(bar.GetWorldCorners()[1], {960 + 10, 540 + 200 - 5, 0});
}

TEST_F(PanelFixture, CornersRunBottomLeftTopLeftTopRightBottomRight) {
    RectTransform& rt = Child();
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({30, 20});
    rt.SetAnchoredPosition({1, 2});
    const auto local = rt.GetLocalCorners();
    EXPECT_EQ(local[0], Vec3(0, 0, 0));
    EXPECT_EQ(local[1], Vec3(0, 20, 0));
    EXPECT_EQ(local[2], Vec3(30, 20, 0));
    EXPECT_EQ(local[3], Vec3(30, 0, 0));
    // Turned a quarter anticlockwise, the bottom-left corner stays at the pivot and the
    // top-left one goes to its left.
    rt.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // The turn takes (x, y) to (-y, x) around the pivot at (961, 542), so the top-right corner
    // (30, 20) lands at (-20, 30) from it. The array keeps the order of the unturned rect, so
    // entry 0 is now at the lower right.
    const auto w = rt.GetWorldCorners();
    ExpectNear(w[0], {961, 542, 0});
    ExpectNear(w[1], {961 - 20, 542, 0});
    ExpectNear(w[2], {961 - 20, 542 + 30, 0});
    ExpectNear(w[3], {961, 542 + 30, 0});
}

TEST_F(PanelFixture, LocalPositionAndAnchoredPositionAreTied) {
    RectTransform& rt = Child();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({10, 10});
    // The anchor is the panel's bottom-left corner, (-200, -150) from its centre, and 10 is added
    // on each axis.
    ExpectNear(rt.localPosition(), {-190, -140, 0});

    rt.SetLocalPosition({-150, -100, 5});  // z is free
    ExpectNear(rt.anchoredPosition(), {50, 50});
    EXPECT_FLOAT_EQ(rt.localPosition().z, 5.0f);

    rt.SetPosition({960, 540, 5});  // the panel's centre, in the world
    ExpectNear(rt.anchoredPosition(), {200, 150});

    rt.SetAnchoredPosition({0, 0});
    ExpectNear(rt.localPosition(), {-200, -150, 5});
    // A parent resize keeps the anchored position, not the local one.
    panel.SetSizeDelta({100, 100});
    // The bottom-left corner of the smaller panel is only 50 from its centre on each axis. The z
    // set earlier survives.
    ExpectNear(rt.localPosition(), {-50, -50, 5});
    ExpectNear(rt.anchoredPosition(), {0, 0});
}

TEST_F(PanelFixture, SizeWithCurrentAnchorsSetsOneAxis) {
    RectTransform& rt = Child();
    rt.SetAnchors({0, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta({10, 30});
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250);
    ExpectNear(rt.rect().size(), {250, 30});
    // The anchors already span half of 400, so a width of 250 needs a size delta of only 50.
    ExpectNear(rt.sizeDelta(), {50, 30});
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 12);
    ExpectNear(rt.rect().size(), {250, 12});
    ExpectNear(rt.parentRectSize(), {400, 300});
}

TEST_F(UiFixture, ZeroScaleAnywhereKeepsLayoutFinite) {
    struct Case {
        Vec3 scale;
        bool hit;  // a point inside is still hit through the x, y mapping
    };
    // Zero in z alone leaves x and y usable, so the child can still be hit. Zero in x or y
    // flattens it and the mapping can't be inverted, yet no result may turn infinite or NaN.
    for (const Case& c : {Case{{1, 1, 0}, true}, Case{{0, 1, 1}, false}, Case{{1, 0, 1}, false},
                          Case{{0, 0, 0}, false}, Case{{0.0f, 0.99f * 0.0f, 0}, false}}) {
        SceneObject& parent = Box("Parent", {0, 0}, {200, 200});
        SceneObject& child = Box("Child", {10, 10}, {50, 50}, &parent);
        parent.transform().SetLocalScale(c.scale);
        auto& rt = RectOf(child);
        for (const Vec3& p : rt.GetWorldCorners()) EXPECT_TRUE(Finite(p)) << ToText(c.scale);
        EXPECT_TRUE(Finite(rt.transform().position()));
        EXPECT_TRUE(Finite(rt.InverseTransformPoint({960, 540, 0})));
        // The child's pivot is 10 from the parent's on each axis, and the parent's scale shrinks
        // that distance too.
        const Vec2 inside(960 + 10 * c.scale.x, 540 + 10 * c.scale.y);
        EXPECT_EQ(RectUtility::ContainsScreenPoint(rt, inside), c.hit) << ToText(c.scale);
        const UiHit hit = world.Extension<UiWorld>().Raycast(inside);
        EXPECT_EQ(hit.object == &child, c.hit) << ToText(c.scale);
        // The step completes the removal, so that the boxes of this case can't take the hit in the
        // next one.
        world.scene().Destroy(parent);
        world.StepFrame();
    }
}

TEST_F(PanelFixture, ReparentingKeepsWorldPositionOrAnchoredPositionAsAsked) {
    RectTransform& rt = RectOf(world.scene().CreateObject<RectTransform>("Loose", &canvasObject));
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({100, 100});
    const Vec3 before = rt.position();

    rt.SetParent(&panel, true);
    ExpectNear(rt.position(), before);
    // The world position stays at (100, 100) while the anchor moves to the panel's corner at (760,
    // 390), which gives (-660, -290).
    ExpectNear(rt.anchoredPosition(), {100 - (960 - 200), 100 - (540 - 150)});

    rt.SetParent(&RectOf(canvasObject), false);  // local values kept: anchored position holds
    ExpectNear(rt.anchoredPosition(), {100 - (960 - 200), 100 - (540 - 150)});
    ExpectNear(rt.position(), {-660 + 0, -290 + 0, 0});
}

TEST_F(PanelFixture, CopiesArePlacedUnderTheirNewParent) {
    const Template row = Template::WithTransform<RectTransform>("Row", [](SceneObject& root) {
        auto& rt = dynamic_cast<RectTransform&>(root.transform());
        rt.SetAnchors({0, 1}, {1, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({0, 30});
        rt.SetAnchoredPosition({0, -40});
        auto& icon = dynamic_cast<RectTransform&>(root.CreateChild<RectTransform>("Icon").transform());
        icon.SetAnchors({0, 0.5f}, {0, 0.5f});
        icon.SetSizeDelta({20, 20});
        icon.SetAnchoredPosition({15, 0});
    });
    SceneObject& made = world.scene().Instantiate(row, &panelObject);
    auto& rt = RectOf(made);
    ExpectNear(rt.rect().size(), {400, 30});
    ExpectNear(rt.anchoredPosition(), {0, -40});
    ExpectNear(rt.GetWorldCorners()[1], {960 - 200, 540 + 150 - 40, 0});
    auto& icon = RectOf(*made.FindChild("Icon"));
    // The row's top is at 650 and its middle 15 lower, at 635. The icon is anchored to the middle
    // of the row's left edge, 15 to the right of x 760.
    ExpectNear(icon.transform().position(), {960 - 200 + 15, 540 + 150 - 40 - 15, 0});

    // Copying a live object keeps its anchors and size delta but not its resolved width: the same
    // stretched row is 1920 wide under the canvas.
    SceneObject& copy = world.scene().Instantiate(made, &canvasObject);
    ExpectNear(RectOf(copy).rect().size(), {1920, 30});
    ExpectNear(RectOf(copy).GetWorldCorners()[1], {0, 1080 - 40, 0});
}

TEST_F(PanelFixture, NonFiniteLayoutValuesAreRefused) {
    RectTransform& rt = Child();
    const float nan = std::nanf("");
    EXPECT_THROW(rt.SetAnchoredPosition({nan, 0}), std::invalid_argument);
    EXPECT_THROW(rt.SetSizeDelta({0, INFINITY}), std::invalid_argument);
    EXPECT_THROW(rt.SetPivot({nan, nan}), std::invalid_argument);
    EXPECT_THROW(rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, nan), std::invalid_argument);
    // A new child is 100 x 100, so the refused calls changed nothing about its size.
    ExpectNear(rt.rect().size(), {100, 100});
}

}  // namespace

/*
 * Checks how a canvas scaler turns the screen size into the canvas's scale factor, the number of
 * pixels per canvas unit, and how the root rect follows from it. The rect is the screen divided by
 * the factor, so layout below it works in units while world corners stay in pixels. A table covers
 * the ways to match a reference resolution, and single tests cover fixed factors, changes between
 * reads, nested and world-space canvases, an empty screen and refused values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;
using uitest::ExpectNear;
using uitest::UiFixture;

namespace {

// One row of the table: the screen in pixels, the reference resolution in units, how the two are
// matched, and the scale factor that must result.
struct ScalerCase {
    const char* name;
    int w, h;
    Vec2 reference;
    ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;
};

// Joins the UI fixture with the table's parameter, so each row runs with a canvas and scaler of
// its own.
class CanvasScalerTable : public UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTable, ScaleFactorAndRootRectFollowTheScreen) {
    const ScalerCase& c = GetParam();
    Screen::SetSize(c.w, c.h);
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(c.reference);
    scaler.SetScreenMatchMode(c.match);
    scaler.SetMatchWidthOrHeight(c.matchWidthOrHeight);

    EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.expected);
    const Rect r = RectOf(canvasObject).rect();
    // With a 1080 x 1920 screen and factor 0.5625, for example, the canvas is 1920 units wide,
    // just the reference width, and about 3413 high.
    EXPECT_NEAR(r.width, c.w / c.expected, 1e-2f);
    EXPECT_NEAR(r.height, c.h / c.expected, 1e-2f);
    // Overlay units are pixels: the rect spans the screen exactly.
    const auto corners = RectOf(canvasObject).GetWorldCorners();
    ExpectNear(corners[0], {0.0f, 0.0f, 0.0f}, 1e-2f);
    ExpectNear(corners[2], {static_cast<float>(c.w), static_cast<float>(c.h), 0.0f}, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScalerTable,
    ::testing::Values(
        ScalerCase{"SmallerReferenceMatchWidth", 1920, 1080, {1678.08f, 943.92f}, ScreenMatchMode::MatchWidthOrHeight, 0.0f,
                   1920.0f / 1678.08f},
        ScalerCase{"SameSizeAnyMatch", 1920, 1080, {1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
        ScalerCase{"PortraitMatchWidth", 1080, 1920, {1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.5625f},
        ScalerCase{"PortraitMatchHeight", 1080, 1920, {1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 1.0f,
                   1920.0f / 1080.0f},
        ScalerCase{"PortraitHalfwayIsTheGeometricMean", 1080, 1920, {1920, 1080}, ScreenMatchMode::MatchWidthOrHeight,
                   0.5f, 1.0f},
        ScalerCase{"PortraitSwappedReference", 1080, 1920, {943.92f, 1678.08f}, ScreenMatchMode::MatchWidthOrHeight,
                   0.0f, 1080.0f / 943.92f},
        ScalerCase{"DoubleScreenAnyMatch", 3840, 2160, {1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.3f, 2.0f},
        ScalerCase{"ExpandTakesTheSmallerRatio", 1080, 1920, {1920, 1080}, ScreenMatchMode::Expand, 0.0f, 0.5625f},
        ScalerCase{"ShrinkTakesTheLargerRatio", 1080, 1920, {1920, 1080}, ScreenMatchMode::Shrink, 0.0f,
                   1920.0f / 1080.0f}),
    [](const ::testing::TestParamInfo<ScalerCase>& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ConstantPixelSizeUsesItsFactorAndKeepsTheReferenceResolution) {
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({1678.08f, 943.92f});
    // In this mode the factor is used as given and the reference resolution is ignored: 1920 x
    // 1080 pixels become 960 x 540 units.
    scaler.SetScaleFactor(2.0f);
    EXPECT_EQ(scaler.uiScaleMode(), ScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    ExpectNear(RectOf(canvasObject).rect().size(), {960.0f, 540.0f});
    world.StepFrames(2);
    EXPECT_EQ(scaler.referenceResolution(), Vec2(1678.08f, 943.92f));

    // The reference resolution set earlier has to survive the other mode, since it takes effect
    // only now.
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1920.0f / 1678.08f);
}

// No frame is stepped between a change and its check, so factor and rects must be up to date as
// soon as they are read.
TEST_F(UiFixture, ScalerAndScreenChangesShowInTheNextRead) {
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1920, 1080});
    // A child stretched over the whole canvas, inset by 10 units.
    auto& child = world.scene().CreateObject<RectTransform>("Panel", &canvasObject);
    auto& rt = RectOf(child);
    rt.SetAnchors({0, 0}, {1, 1});
    // With anchors at opposite corners the size delta is added to the parent's size, so -20 leaves
    // 10 units free on each side.
    rt.SetSizeDelta({-20, -20});
    ExpectNear(rt.rect().size(), {1900, 1060});

    scaler.SetReferenceResolution({960, 540});  // two pixels per unit
    ExpectNear(rt.rect().size(), {940, 520});
    // The inset stays 10 units, which is now 20 pixels.
    ExpectNear(rt.GetWorldCorners()[0], {20, 20, 0});

    Screen::SetSize(1080, 1920);  // portrait; still matching width: 1.125 pixels per unit
    // The canvas is 1080 / 1.125 = 960 units wide and 1920 / 1.125, about 1706.7, high; the inset
    // takes 20 off each. At the far corner 10 units are 11.25 pixels.
    ExpectNear(rt.rect().size(), {960 - 20, 1920 / 1.125f - 20}, 1e-2f);
    ExpectNear(rt.GetWorldCorners()[2], {1080 - 10 * 1.125f, 1920 - 10 * 1.125f, 0}, 1e-2f);
}

TEST_F(UiFixture, ScaleFactorOfWorldSpaceAndNestedCanvases) {
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetScaleFactor(1.5f);
    auto& nested = world.scene().CreateObject<RectTransform>("Nested", &canvasObject).AddComponent<Canvas>();
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(&nested.rootCanvas(), &canvas);
    // A nested canvas has no factor of its own to set here; it reports that of its root.
    EXPECT_FLOAT_EQ(nested.scaleFactor(), 1.5f);

    // A canvas in world space does not follow the scaler: its factor falls back to 1 although 1.5
    // is still set, and the nested canvas follows.
    canvas.SetRenderMode(RenderMode::WorldSpace);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(nested.scaleFactor(), 1.0f);
}

TEST_F(UiFixture, AScreenOfNoPixelsKeepsLayoutFinite) {
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    // Both ratios are 0 here. A factor of 0 would make the rect a division by zero, so it has to
    // stay finite and above zero.
    Screen::SetSize(0, 0);
    const float s = canvas.scaleFactor();
    EXPECT_TRUE(std::isfinite(s) && s > 0.0f);
    const Rect r = RectOf(canvasObject).rect();
    EXPECT_TRUE(std::isfinite(r.width) && std::isfinite(r.height));
}

TEST_F(UiFixture, BadScalerValuesAreRefused) {
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    EXPECT_THROW(scaler.SetReferenceResolution({0, 1080}), std::invalid_argument);
    EXPECT_THROW(scaler.SetReferenceResolution({-5, 1080}), std::invalid_argument);
    EXPECT_THROW(scaler.SetScaleFactor(0.0f), std::invalid_argument);
    EXPECT_THROW(scaler.SetMatchWidthOrHeight(std::nanf("")), std::invalid_argument);
    // A match value out of range is clamped to 1 rather than refused; NaN has no nearest valid
    // value and throws.
    scaler.SetMatchWidthOrHeight(3.0f);
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight(), 1.0f);
    // The refused calls changed nothing: the resolution is still the one the scaler starts with.
    EXPECT_EQ(scaler.referenceResolution(), Vec2(800, 600));
}

}  // namespace

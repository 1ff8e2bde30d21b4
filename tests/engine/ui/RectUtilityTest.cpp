#include <gtest/gtest.h>

#include <optional>

#include "engine/render/Camera.h"
#include "engine/ui/RectUtility.h"
#include "tests/engine/ui/UiTestKit.h"

using namespace engine;
using uitest::ExpectNear;
using uitest::UiFixture;

namespace {

// The main camera at (0, 0, -10) with orthographic size 5 on 1920 x 1080: 108 pixels per world
// unit, the world origin at the screen centre. Beside the overlay canvas, a world-space canvas
// of 2 x 1 world units centred at (2, 1).
struct PlacesFixture : UiFixture {
    SceneObject& cameraObject = world.scene().CreateObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    SceneObject& worldCanvasObject = world.scene().CreateObject<RectTransform>("Labels");
    PlacesFixture() {
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.transform().SetPosition({0, 0, -10});
        worldCanvasObject.AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
        auto& rt = RectOf(worldCanvasObject);
        rt.SetSizeDelta({200, 100});
        rt.SetPosition({2, 1, 0});
        rt.SetLocalScale({0.01f, 0.01f, 0.01f});
    }
    Vec2 ScreenOf(Vec3 p) {
        const Vec3 s = camera.WorldToScreenPoint(p);
        return {s.x, s.y};
    }
};

TEST_F(PlacesFixture, ScreenPointsMapIntoTheRectOfOverlayAndWorldElements) {
    // Overlay: pixels straight into the rect; a camera passed in changes nothing.
    auto& box = RectOf(Box("Box", {100, 0}, {100, 100}));
    const std::optional<Vec2> local = RectUtility::ScreenToLocalInRect(box, {1070, 560});
    ASSERT_TRUE(local.has_value());
    ExpectNear(*local, {10, 20});
    ExpectNear(*RectUtility::ScreenToLocalInRect(box, {1070, 560}, &camera), {10, 20});
    EXPECT_TRUE(RectUtility::ContainsScreenPoint(box, {1015, 540}, &camera));
    EXPECT_FALSE(RectUtility::ContainsScreenPoint(box, {1115, 540}));  // the max edge is out

    // World space: through the event camera, in the element's own units (100 a world unit).
    auto& tag = RectOf(Box("Tag", {0, 0}, {100, 100}, &worldCanvasObject));
    const std::optional<Vec2> onTag = RectUtility::ScreenToLocalInRect(tag, ScreenOf({2.25f, 0.75f, 0}));
    ASSERT_TRUE(onTag.has_value());
    ExpectNear(*onTag, {25, -25}, 1e-2f);
    EXPECT_TRUE(RectUtility::ContainsScreenPoint(tag, ScreenOf({2.4f, 1.4f, 0})));
    EXPECT_FALSE(RectUtility::ContainsScreenPoint(tag, ScreenOf({2.6f, 1.0f, 0})));

    // Scaled to nothing on one axis: no local point, nothing contained.
    tag.SetLocalScale({1, 0, 1});
    EXPECT_FALSE(RectUtility::ScreenToLocalInRect(tag, ScreenOf({2, 1, 0})).has_value());
    EXPECT_FALSE(RectUtility::ContainsScreenPoint(tag, ScreenOf({2, 1, 0})));
}

TEST_F(PlacesFixture, ScreenAndWorldPositionsOfElementsOnEveryKindOfCanvas) {
    // Overlay: the screen position is the pivot in pixels; the world position is the point
    // the main camera shows there, on the z = 0 plane.
    auto& button = RectOf(Box("Move", {108, 216}, {50, 50}));
    ExpectNear(RectUtility::ScreenPosition(button), {960 + 108, 540 + 216});
    ExpectNear(RectUtility::WorldPosition(button), {1, 2, 0});
    cameraObject.transform().SetPosition({5, -3, -10});
    ExpectNear(RectUtility::WorldPosition(button), {6, -1, 0});
    cameraObject.transform().SetPosition({0, 0, -10});

    // World space: the world position is its own; the screen position comes through the camera.
    auto& label = RectOf(Box("Label", {50, 0}, {10, 10}, &worldCanvasObject));
    ExpectNear(RectUtility::WorldPosition(label), {2.5f, 1, 0});
    ExpectNear(RectUtility::ScreenPosition(label), {960 + 2.5f * 108, 540 + 108}, 1e-2f);
    EXPECT_EQ(RectUtility::CanvasOf(label), worldCanvasObject.GetComponent<Canvas>());
    EXPECT_EQ(RectUtility::CameraFor(label), &camera);
    EXPECT_EQ(RectUtility::CameraFor(button), nullptr);
}

}  // namespace

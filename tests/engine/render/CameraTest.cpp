/*
 * Checks how an orthographic camera converts between screen pixels, viewport fractions and world
 * positions, and how Camera::Main chooses a camera. The fixture builds a world with one tagged
 * camera at z = -10 and a 1920 by 1080 screen; the camera takes its aspect from the shared Screen
 * state, so the screen is reset afterwards. In screen and viewport points z carries the depth in
 * front of the camera.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct CameraFixture : ::testing::Test {
    TestWorld world;
    // The references depend on declaration order: the world must exist before the object, and the
    // object before its camera.
    SceneObject& cameraObject = world.scene().CreateObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    CameraFixture() {
        Screen::Reset();
        Screen::SetSize(1920, 1080);
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.transform().SetPosition({0, 0, -10});
    }
    ~CameraFixture() override { Screen::Reset(); }
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST_F(CameraFixture, ScreenCornersMapToTheViewCornersForSizeFiveOn1080p) {
    EXPECT_EQ(camera.orthographicSize(), 5.0f);
    EXPECT_FLOAT_EQ(camera.aspect(), 1920.0f / 1080.0f);
    EXPECT_EQ(camera.pixelRect(), Rect(0, 0, 1920, 1080));
    // The orthographic size is half the view height, so half the width is 5 * 1920 / 1080, about
    // 8.89. Depth 10 from z = -10 lands on z = 0.
    const float halfWidth = 5.0f * 1920.0f / 1080.0f;
    ExpectNear(camera.ScreenToWorldPoint({0, 0, 10}), {-halfWidth, -5, 0});
    ExpectNear(camera.ScreenToWorldPoint({1920, 1080, 10}), {halfWidth, 5, 0});
    ExpectNear(camera.ScreenToWorldPoint({960, 540, 0}), {0, 0, -10});  // depth 0: the camera plane

    cameraObject.transform().SetPosition({3, -2, -10});
    EXPECT_EQ(camera.ViewportToWorldPoint({0.5f, 0.5f, 0}), Vec3(3, -2, -10));
    // The top left corner is 3 - 8.89 = -5.89 across and -2 + 5 = 3 up.
    ExpectNear(camera.ScreenToWorldPoint({0, 1080, 10}), {3 - halfWidth, 3, 0});
    // 480 / 1920 and 270 / 1080 are both 0.25; the depth 7 passes through unscaled.
    EXPECT_EQ(camera.ScreenToViewportPoint({480, 270, 7}), Vec3(0.25f, 0.25f, 7));
}

TEST_F(CameraFixture, WorldScreenWorldRoundTrips) {
    cameraObject.transform().SetPosition({12.5f, 7.25f, -10});
    camera.SetOrthographicSize(7.5f);
    const Vec3 points[] = {{12.5f, 7.25f, 0}, {0, 0, 0}, {-3.75f, 20.5f, 0}, {30, -1, 2}};
    for (Vec3 p : points) {
        const Vec3 screen = camera.WorldToScreenPoint(p);
        EXPECT_NEAR(screen.z, p.z + 10, 1e-5f) << "z is the depth in front of the camera";
        ExpectNear(camera.ScreenToWorldPoint(screen), p);
        ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p);
    }
    const Vec3 centre = camera.WorldToViewportPoint({12.5f, 7.25f, 0});
    EXPECT_EQ(centre.x, 0.5f);
    EXPECT_EQ(centre.y, 0.5f);
}

TEST_F(CameraFixture, FollowsTheScreenSize) {
    Screen::SetSize(800, 800);
    EXPECT_EQ(camera.aspect(), 1.0f);
    // With aspect 1 half the width equals half the height, so the bottom right corner is (5, -5).
    ExpectNear(camera.ScreenToWorldPoint({800, 0, 10}), {5, -5, 0});
    EXPECT_EQ(camera.pixelWidth(), 800);
}

TEST_F(CameraFixture, MainPrefersTheTaggedCameraAndIsCached) {
    SceneObject& other = world.scene().CreateObject("Minimap");
    Camera& minimap = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &camera);
    EXPECT_EQ(Camera::Main(), &camera);

    camera.SetEnabled(false);
    // A disabled camera must lose its place even though Main has already cached it.
    EXPECT_EQ(Camera::Main(), &minimap) << "no tagged camera left: the first other one";
    camera.SetEnabled(true);
    other.SetActive(false);
    EXPECT_EQ(Camera::Main(), &camera);

    world.scene().Destroy(cameraObject);
    // The step lets the destruction take effect. The minimap object is inactive, so no candidate
    // remains and the cached pointer must be gone. The fixture references must not be used after
    // this.
    world.StepFrame();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraFixture, RefusesANonPositiveSize) {
    EXPECT_THROW(camera.SetOrthographicSize(0), std::invalid_argument);
    EXPECT_THROW(camera.SetOrthographicSize(-1), std::invalid_argument);
    // A refused size leaves the previous one in place.
    EXPECT_EQ(camera.orthographicSize(), 5.0f);
}

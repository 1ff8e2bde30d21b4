/*
 * Finds the camera to use and converts points between screen pixels, viewport (0 to 1 across the
 * surface) and world space for an orthographic view. Screen conversions are chained through the
 * viewport ones, so the projection maths sits in just two methods that undo each other.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

// A surface of no pixels would divide by zero; it counts as one pixel.
float ScreenW() { return static_cast<float>(Screen::width() > 0 ? Screen::width() : 1); }
float ScreenH() { return static_cast<float>(Screen::height() > 0 ? Screen::height() : 1); }

}  // namespace

Camera* Camera::Main() {
    static Ref<Camera> cached;
    // A cached camera that is still active is returned without a search, even if another one has
    // gained the tag since.
    if (Camera* c = cached.Get(); c && c->isActiveAndEnabled()) return c;
    cached.Reset();
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    Camera* fallback = nullptr;
    for (Camera* c : world->scene().FindAll<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().CompareTag(kMainCameraTag)) {
            cached = Ref<Camera>(c);
            return c;
        }
        // Remembers the first active camera in case none carries the main tag; the search goes on,
        // since a tagged one wins.
        if (!fallback) fallback = c;
    }
    if (fallback) cached = Ref<Camera>(fallback);
    return fallback;
}

void Camera::SetOrthographicSize(float size) {
    // The finite test is needed for NaN, which would pass the comparison. Zero would make
    // WorldToViewportPoint divide by zero.
    if (!std::isfinite(size) || size <= 0.0f)
        throw std::invalid_argument("Camera orthographicSize must be above 0, got " + ToText(size));
    orthographicSize_ = size;
}

float Camera::aspect() const { return ScreenW() / ScreenH(); }
Rect Camera::pixelRect() const { return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const { return {screen.x / ScreenW(), screen.y / ScreenH(), screen.z}; }

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    return {viewport.x * ScreenW(), viewport.y * ScreenH(), viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    // The size is half the visible height. With size 5 at 1920 x 1080, halfW is about 8.89, so
    // viewport (1, 0.5) lies 8.89 right of the centre and 0 up.
    const float halfH = orthographicSize_;
    const float halfW = orthographicSize_ * aspect();
    const Vec3 view((viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, viewport.z);
    const Transform& t = transform();
    const Quaternion r = t.rotation();
    return t.position() + (r == Quaternion::identity() ? view : r * view);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    const Quaternion r = t.rotation();
    // Undoes the steps of ViewportToWorldPoint in reverse: position first, then rotation.
    Vec3 view = world - t.position();
    if (r != Quaternion::identity()) view = Quaternion::Inverse(r) * view;
    const float halfH = orthographicSize_;
    const float halfW = orthographicSize_ * aspect();
    // With size 5, a view y of 5 gives 1 and -5 gives 0. Points outside the view fall outside 0 to
    // 1; they are not clamped.
    return {(view.x / halfW + 1.0f) * 0.5f, (view.y / halfH + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

}  // namespace engine

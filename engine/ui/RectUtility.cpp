/*
 * Maps screen points into an element's local space, and element positions out to the screen or the
 * game world. CanvasOf and CameraFor choose the route from the root canvas's render mode;
 * ScreenToLocalInRect follows it and inverts the element's placement, and ContainsScreenPoint
 * tests the outcome against the rect. An empty optional carries failure along that chain. Rect
 * transforms have rect() called before their placement is read, because that call refreshes a
 * driven canvas.
 */
#include "engine/ui/RectUtility.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The world x, y an element's canvas sees at a screen point; none when no camera shows it.
std::optional<Vec2> ScreenToCanvasWorld(const Transform& element, Vec2 screen, const Camera* camera) {
    const Canvas* canvas = RectUtility::CanvasOf(element);
    if (!canvas || canvas->renderMode() == RenderMode::Overlay) return screen;
    const Camera* cam = RectUtility::CameraFor(element, camera);
    if (!cam) {
        // A camera-space canvas without a camera is laid out as an overlay.
        if (canvas->renderMode() == RenderMode::CameraSpace) return screen;
        return std::nullopt;
    }
    const Vec3 w = cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0.0f));
    return Vec2(w.x, w.y);
}

}  // namespace

Canvas* RectUtility::CanvasOf(const Transform& element) {
    Canvas* c = Canvas::NearestEnabled(&element.object());
    // Render mode and camera are then read from the root, so elements under a nested canvas answer
    // as the root does.
    return c ? &c->rootCanvas() : nullptr;
}

Camera* RectUtility::CameraFor(const Transform& element, const Camera* camera) {
    const Canvas* canvas = CanvasOf(element);
    if (!canvas || canvas->renderMode() == RenderMode::Overlay) return nullptr;
    if (camera) return const_cast<Camera*>(camera);
    return canvas->eventCamera();
}

std::optional<Vec2> RectUtility::WorldToLocal2D(const Matrix4x4& m, Vec2 world) {
    // Column-major: x' = a x + b y + tx, y' = c x + d y + ty.
    const float a = m.m[0], c = m.m[1], b = m.m[4], d = m.m[5], tx = m.m[12], ty = m.m[13];
    // Scale (2, 4) with translation (10, 20) gives det = 8; world (14, 28) becomes (4 * 4 / 8, 2 *
    // 8 / 8) = (2, 2).
    const float det = a * d - b * c;
    // Written as a negated comparison so that a NaN determinant fails along with zero.
    if (!(std::fabs(det) > 0.0f) || !std::isfinite(det)) return std::nullopt;
    const float px = world.x - tx, py = world.y - ty;
    const Vec2 local((d * px - b * py) / det, (a * py - c * px) / det);
    // A tiny determinant passes the test above, yet dividing by it can still overflow.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
    return local;
}

std::optional<Vec2> RectUtility::ScreenToLocalInRect(const RectTransform& rect, Vec2 screenPoint,
                                                     const Camera* camera) {
    const std::optional<Vec2> world = ScreenToCanvasWorld(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    (void)rect.rect();  // a screen-space root follows the screen before its placement is read
    return WorldToLocal2D(rect.localToWorldMatrix(), *world);
}

bool RectUtility::ContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera) {
    const std::optional<Vec2> local = ScreenToLocalInRect(rect, screenPoint, camera);
    // An empty result short-circuits to false before it is dereferenced.
    return local && rect.rect().Contains(*local);
}

Vec2 RectUtility::ScreenPosition(const Transform& element) {
    if (const auto* rt = dynamic_cast<const RectTransform*>(&element)) (void)rt->rect();
    const Vec3 world = element.position();
    const Canvas* canvas = CanvasOf(element);
    if (!canvas || canvas->renderMode() == RenderMode::Overlay) return Vec2(world.x, world.y);
    const Camera* cam = canvas->eventCamera();
    if (!cam) return Vec2(world.x, world.y);
    const Vec3 s = cam->WorldToScreenPoint(world);
    return Vec2(s.x, s.y);
}

Vec3 RectUtility::WorldPosition(const Transform& element) {
    if (const auto* rt = dynamic_cast<const RectTransform*>(&element)) (void)rt->rect();
    const Canvas* canvas = CanvasOf(element);
    if (canvas && canvas->renderMode() == RenderMode::Overlay) {
        // An overlay is laid out in pixels, so the element's world position doubles as its screen
        // point.
        const Vec3 screen = element.position();
        if (const Camera* main = Camera::Main()) {
            // The depth is measured from the camera: one at z = -10 looking along +z needs 10 to
            // reach the plane.
            const Vec3 camPos = main->transform().position();
            // Depth that lands on the world's z = 0 plane.
            Vec3 w = main->ScreenToWorldPoint(Vec3(screen.x, screen.y, -camPos.z));
            // Sets the plane exactly, whatever rounding the conversion leaves.
            w.z = 0.0f;
            return w;
        }
        // With no main camera to convert through, the pixel coordinates themselves are the answer.
        return Vec3(screen.x, screen.y, 0.0f);
    }
    return element.position();
}

}  // namespace engine

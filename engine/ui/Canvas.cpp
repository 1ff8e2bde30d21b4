/*
 * Sizes and places a root canvas from the screen, its scale factor and, in camera space, a camera.
 * Activation registers the canvas with the world's UiWorld and lays it out, and the setters lay it
 * out again after a change. Nested canvases take their scale from the topmost enabled canvas above
 * them. The screen scale is cached, so whatever alters it has to go through ScalingChanged.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWorld.h"

namespace engine {

// The cached scale, the UiWorld pointer and the updating flag are left out, as they describe the
// state of one instance.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      mode_(other.mode_),
      sortingOrder_(other.sortingOrder_),
      camera_(other.camera_),
      planeDistance_(other.planeDistance_),
      scaleFactor_(other.scaleFactor_) {}

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    ScalingChanged();
}

// The cache must be dropped first: with an unchanged screen size, ScreenScaleFactor would hand the
// old scale to the layout.
void Canvas::ScalingChanged() {
    scaleKnown_ = false;
    UpdateRootLayout();
}

Camera* Canvas::worldCamera() const { return camera_.Get(); }

void Canvas::SetWorldCamera(Camera* camera) {
    camera_ = Ref<Camera>(camera);
    UpdateRootLayout();
}

void Canvas::SetPlaneDistance(float distance) {
    if (!std::isfinite(distance))
        throw std::invalid_argument("Canvas planeDistance must be finite, got " + ToText(distance));
    planeDistance_ = distance;
    UpdateRootLayout();
}

void Canvas::SetScaleFactor(float factor) {
    if (!std::isfinite(factor) || factor <= 0.0f)
        throw std::invalid_argument("Canvas scaleFactor must be above 0, got " + ToText(factor));
    if (factor == scaleFactor_) return;
    scaleFactor_ = factor;
    ScalingChanged();
}

// The search includes from itself, so callers looking for a canvas above pass the parent. It tests
// the component's own enabled flag, not whether its object is active.
Canvas* Canvas::NearestEnabled(const SceneObject* from) {
    for (const SceneObject* o = from; o; o = o->parent()) {
        const int n = o->componentCount();
        for (int i = 1; i < n; ++i) {
            Component& c = o->GetComponentAt(i);
            if (c.IsDestroyed() || !c.enabled()) continue;
            if (auto* canvas = dynamic_cast<Canvas*>(&c)) return canvas;
        }
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const { return NearestEnabled(object().parent()) == nullptr; }

Canvas& Canvas::rootCanvas() { return const_cast<Canvas&>(static_cast<const Canvas&>(*this).rootCanvas()); }

// Climbs from canvas to canvas until none is above; disabled ones are passed over, so they do not
// end the climb.
const Canvas& Canvas::rootCanvas() const {
    const Canvas* top = this;
    while (const Canvas* above = NearestEnabled(top->object().parent())) top = above;
    return *top;
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    if (root.mode_ == RenderMode::WorldSpace) return 1.0f;
    return root.ScreenScaleFactor();
}

// The cache is keyed on the screen size alone. An enabled CanvasScaler takes precedence over
// scaleFactor_.
float Canvas::ScreenScaleFactor() const {
    const int w = Screen::width(), h = Screen::height();
    if (scaleKnown_ && w == scaleWidth_ && h == scaleHeight_) return scale_;
    const CanvasScaler* scaler = object().GetComponent<CanvasScaler>();
    scale_ = scaler && scaler->enabled() ? scaler->ScaleFactorFor(static_cast<float>(w), static_cast<float>(h))
                                         : scaleFactor_;
    scaleWidth_ = w;
    scaleHeight_ = h;
    scaleKnown_ = true;
    return scale_;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::AsRectTransform(transform()); }

Camera* Canvas::eventCamera() const {
    if (mode_ == RenderMode::Overlay) return nullptr;
    // An assigned camera that is gone or inactive falls back to the main camera, which may itself
    // be null.
    if (Camera* c = camera_.Get(); c && c->isActiveAndEnabled()) return c;
    return Camera::Main();
}

void Canvas::UpdateRootLayout() {
    // The updating_ flag turns a call made while a layout is still running into a no-op.
    // World-space canvases keep the transform they were given.
    if (updating_ || mode_ == RenderMode::WorldSpace || !isActiveAndEnabled()) return;
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    updating_ = true;
    // Clears the flag on every way out, including an exception; a flag left set would block all
    // later layouts.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};

    const float w = static_cast<float>(std::max(Screen::width(), 0));
    const float h = static_cast<float>(std::max(Screen::height(), 0));
    const float s = ScreenScaleFactor();
    // Size in canvas units: a 1920 by 1080 screen at scale 2 gives 960 by 540.
    const Vec2 size(w / s, h / s);
    Camera* camera = mode_ == RenderMode::CameraSpace ? eventCamera() : nullptr;
    if (camera) {
        // World units per pixel of the orthographic view, times pixels per canvas unit.
        const float unitsPerPixel = 2.0f * camera->orthographicSize() / std::max(h, 1.0f);
        // With orthographic size 5, height 1080 and scale 2, k is 10 / 1080 * 2, so 540 canvas
        // units span 10 world units, the full height of the view.
        const float k = s * unitsPerPixel;
        const Quaternion r = camera->transform().rotation();
        const Vec3 centre = camera->transform().position() + r * Vec3(0.0f, 0.0f, planeDistance_);
        rt->Drive(size, centre, r, Vec3(k, k, k));
    } else {
        // Also used in camera space when no camera is found. One world unit is then one pixel,
        // with the canvas centred at half the screen size.
        rt->Drive(size, Vec3(w * 0.5f, h * 0.5f, 0.0f), Quaternion::identity(), Vec3(s, s, s));
    }
}

void Canvas::ForceUpdateCanvases() {
    World* world = World::CurrentOrNull();
    if (!world) return;
    if (UiWorld* ui = world->FindExtension<UiWorld>()) ui->UpdateLayout();
}

void Canvas::OnActivated() {
    RectTransform* rt = rectTransform();
    if (!rt) {
        Log::Warning("Canvas on '{0}' needs a RectTransform; it is not drawn", object().name());
        return;
    }
    // Claims the rect only if nothing else drives it; OnDeactivated likewise releases only its own
    // claim.
    if (!rt->driver_) rt->driver_ = this;
    ui_ = &scene().world().Extension<UiWorld>();
    ui_->Register(*this);
    // Comes last because the layout needs the RectTransform checked above.
    UpdateRootLayout();
}

void Canvas::OnDeactivated() {
    if (RectTransform* rt = rectTransform(); rt && rt->driver_ == this) rt->driver_ = nullptr;
    if (ui_) ui_->Unregister(*this);
    ui_ = nullptr;
}

}  // namespace engine

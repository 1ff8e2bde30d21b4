#pragma once
// Canvas: the root of a tree of interface elements. Three kinds:
//   Overlay      drawn over everything in screen pixels; its rect is the screen / scaleFactor.
//   CameraSpace  the same rect, placed planeDistance in front of a camera and scaled to fill
//                its view (no camera: drawn like an overlay).
//   WorldSpace   a rect in the world, placed, sized and scaled by the game through its own
//                RectTransform, seen through the main camera.
// Canvases draw and take hits in sortingOrder (higher on top); inside a canvas later siblings
// are on top. A canvas under another canvas is part of that canvas's tree (not a root).
// The canvas's object must have a RectTransform.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class SceneObject;
class RectTransform;
class UiWorld;

enum class RenderMode { Overlay, CameraSpace, WorldSpace };

class Canvas : public Component {
public:
    Canvas() = default;
    // A copy is a new canvas: it registers and drives its own rect once active.
    Canvas(const Canvas& other);
    ~Canvas() override = default;

    RenderMode renderMode() const { return mode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // The camera of a CameraSpace canvas (and the event camera of a WorldSpace one); none: the
    // main camera.
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    // Non-finite values throw std::invalid_argument.
    void SetPlaneDistance(float distance);

    // No enabled canvas above it.
    bool isRootCanvas() const;
    // The topmost enabled canvas of its chain (itself when it is a root).
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;

    // Canvas units per pixel inverse: a screen-space root reads it from its CanvasScaler (or
    // the value set here when it has none); a world-space root reads 1; a nested canvas reads
    // its root's.
    float scaleFactor() const;
    // The factor of a screen-space root without a scaler. Must be above 0 and finite
    // (std::invalid_argument).
    void SetScaleFactor(float factor);

    // nullptr when the object has a plain Transform.
    RectTransform* rectTransform() const;
    // The camera hits and screen positions go through: nullptr for an overlay; else
    // worldCamera, or the main camera.
    Camera* eventCamera() const;

    // Brings a screen-space root's rect, position and scale in line with the screen, scaler and
    // camera now. Reading any rect under it does this by itself; nothing happens for other
    // canvases.
    void UpdateRootLayout();
    // The scaler on this object changed (or came or went): the scale factor is worked out anew.
    void ScalingChanged();
    // Updates every canvas of the current world.
    static void ForceUpdateCanvases();
    // The nearest enabled canvas on `from` or above it; nullptr when there is none.
    static Canvas* NearestEnabled(const SceneObject* from);

    void OnActivated() override;
    void OnDeactivated() override;

private:
    RenderMode mode_ = RenderMode::Overlay;
    int sortingOrder_ = 0;
    Ref<Camera> camera_;
    float planeDistance_ = 100.0f;
    float scaleFactor_ = 1.0f;
    float ScreenScaleFactor() const;

    UiWorld* ui_ = nullptr;  // set while registered (active and enabled)
    bool updating_ = false;
    // The screen-space factor for the screen size it was worked out for.
    mutable bool scaleKnown_ = false;
    mutable int scaleWidth_ = 0, scaleHeight_ = 0;
    mutable float scale_ = 1.0f;
};

}  // namespace engine

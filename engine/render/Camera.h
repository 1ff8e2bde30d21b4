#pragma once
// The orthographic camera. It looks down +z from its transform; orthographicSize is half the
// view height in world units and the view fills the screen (pixel rect = the screen). Screen
// points are pixels with the origin at the bottom-left; viewport points span 0..1; the z of a
// screen or viewport point is the depth in front of the camera (world z = camera z + depth).
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec3.h"

namespace engine {

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    static constexpr const char* kMainCameraTag = "MainCamera";

    // The main camera of the current scene: the first active, enabled camera tagged "MainCamera",
    // else the first active, enabled camera; nullptr when there is none. Cached until that
    // camera is destroyed, disabled or deactivated.
    static Camera* Main();

    float orthographicSize() const { return orthographicSize_; }
    // Negative, zero or non-finite sizes throw std::invalid_argument.
    void SetOrthographicSize(float size);
    // Screen width / height.
    float aspect() const;
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

private:
    float orthographicSize_ = 5.0f;
};

}  // namespace engine

#pragma once
// Whether an interface rect shows on the screen.
namespace engine {
class Camera;
class Transform;
}  // namespace engine

class RendererExtensions {
public:
    // The transform's world position as a screen point of the camera; a point beyond +-10000 on
    // either axis is taken as a screen-space interface's own position. Visible when it lies in
    // 0 <= x < width, 0 <= y < height of the screen. No camera: the position itself.
    static bool VisibleInCamera(const engine::Transform& rect, const engine::Camera* camera);
};

#pragma once
// RectUtility: screen points against interface elements, and where elements are on screen and
// in the world. Screen points are pixels with the origin at the bottom-left.
//
// Which camera: an element of an overlay canvas is in screen pixels already, so no camera is
// used whatever is passed. For camera-space and world-space canvases the given camera is used,
// or, given none, the canvas's own event camera (its world camera, else the main camera). A
// camera-space canvas with no camera at all is laid out, and answers, as an overlay.
#include <optional>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;
class Transform;

class RectUtility {
public:
    // The root canvas an element belongs to; nullptr outside every canvas.
    static Canvas* CanvasOf(const Transform& element);
    // The camera screen points of this element go through (see above); nullptr for overlays
    // and for elements outside every canvas.
    static Camera* CameraFor(const Transform& element, const Camera* camera = nullptr);

    // The screen point in the element's rect space (pivot at the origin); none when the
    // element is scaled to nothing on x or y, or no camera shows it.
    static std::optional<Vec2> ScreenToLocalInRect(const RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* camera = nullptr);
    // Whether the point lies in the element's rect (max edges excluded); false for an element
    // scaled to nothing on x or y.
    static bool ContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera = nullptr);

    // The element's pivot on screen, in pixels.
    static Vec2 ScreenPosition(const Transform& element);
    // The element's pivot in the game world: for an overlay element, the world point the main
    // camera shows under it (z 0); else its world position.
    static Vec3 WorldPosition(const Transform& element);

    // A world point into the local x, y of a placement, through its x, y mapping alone; none
    // when that mapping is flat (a zero scale on x or y) or not finite.
    static std::optional<Vec2> WorldToLocal2D(const Matrix4x4& localToWorld, Vec2 world);
};

}  // namespace engine

/*
 * Turns a local box size into a world-space shape through the object's matrix.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetSize(Vec2 size) {
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

ColliderShape BoxCollider::ShapeFor(const Matrix4x4& m) const {
    const Vec2 center = m.MultiplyPoint3x4(Vec3(offset())).xy();
    // Half axes go through as vectors, without translation: width 2 at scale 3 gives (3, 0) when
    // unrotated.
    const Vec2 halfX = m.MultiplyVector({size_.x * 0.5f, 0.0f, 0.0f}).xy();
    const Vec2 halfY = m.MultiplyVector({0.0f, size_.y * 0.5f, 0.0f}).xy();
    return ColliderShape::Box(center, halfX, halfY);
}

}  // namespace engine

/*
 * Stores a local radius and builds the world-space circle from it.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider::SetRadius(float radius) {
    // NaN fails the comparison and is stored unchanged.
    radius_ = radius < 0.0f ? 0.0f : radius;
    ShapeChanged();
}

ColliderShape CircleCollider::ShapeFor(const Matrix4x4& m) const {
    const Vec2 center = m.MultiplyPoint3x4(Vec3(offset())).xy();
    const Vec3 s = m.lossyScale();
    // Radius 0.5 at scale (2, -3) gives 1.5.
    return ColliderShape::Circle(center, radius_ * std::max(std::fabs(s.x), std::fabs(s.y)));
}

}  // namespace engine

#pragma once
// A circle collider: radius in the object's local units, scaled by the larger of the world
// scale's x and y (a circle stays a circle), centred on the offset.
#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider final : public Collider {
public:
    CircleCollider() = default;
    CircleCollider(const CircleCollider&) = default;

    float radius() const { return radius_; }
    // A negative radius is stored as 0 (a single point); NaN makes a circle that holds nothing.
    void SetRadius(float radius);

protected:
    ColliderShape ShapeFor(const Matrix4x4& localToWorld) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine

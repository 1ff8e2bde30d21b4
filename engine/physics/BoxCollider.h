#pragma once
// A box collider: size in the object's local units, centred on the offset.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    Vec2 size() const { return size_; }
    // A zero or NaN size makes a box that holds nothing; a negative size reads as its magnitude.
    void SetSize(Vec2 size);

protected:
    ColliderShape ShapeFor(const Matrix4x4& localToWorld) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine

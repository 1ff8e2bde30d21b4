#pragma once
// Collider: the base of the 2D shapes the queries and trigger contacts see. Its layer is its
// object's layer; its world shape follows the object's transform (offset and size scaled,
// rotated and moved by it) at once, with no physics step in between. A collider takes part
// while it is enabled and its object is active; a trigger reports contacts with colliders of
// objects that carry a Body (see PhysicsWorld).
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec2.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Body;
class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    int layer() const;

    // The shape in world space, read from the transforms now.
    ColliderShape worldShape() const;
    // Its axis-aligned world bounds; z is the object's z, flat.
    Bounds bounds() const;
    // Whether the world point lies in the shape (enabled and active are not looked at).
    bool OverlapPoint(Vec2 point) const;
    // The Body on this collider's object, or nullptr.
    Body* attachedBody() const;

    void OnCreated() override;
    void OnDestroyed() override;

protected:
    Collider() = default;
    // Copies the settings, not the membership of a physics world.
    Collider(const Collider& other);

    // The shape for this local-to-world matrix.
    virtual ColliderShape ShapeFor(const Matrix4x4& localToWorld) const = 0;
    // A size, radius or offset changed: the world re-files the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    Vec2 offset_;
    bool isTrigger_ = false;
    PhysicsWorld* world_ = nullptr;  // set while registered
    int proxy_ = -1;                 // index in the world's collider table
};

}  // namespace engine

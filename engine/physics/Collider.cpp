/*
 * Holds what the collider types share: offset, registration with the PhysicsWorld and the queries
 * built on the world shape. Derived classes supply ShapeFor, and their setters call ShapeChanged
 * so that the physics world learns of the edit.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// world_ is not copied, because the registration belongs to the original.
Collider::Collider(const Collider& other) : Component(other), offset_(other.offset_), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    if (world_) world_->Unregister(*this, false);
}

void Collider::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

int Collider::layer() const { return object().layer(); }

// Built from the current matrix on each call, so it follows transform changes at once.
ColliderShape Collider::worldShape() const { return ShapeFor(transform().localToWorldMatrix()); }

Bounds Collider::bounds() const {
    const ColliderShape s = worldShape();
    const float z = transform().position().z;
    Bounds b;
    // The box is flat: both corners take the object's z.
    b.SetMinMax({s.min.x, s.min.y, z}, {s.max.x, s.max.y, z});
    return b;
}

bool Collider::OverlapPoint(Vec2 point) const { return worldShape().Contains(point); }

Body* Collider::attachedBody() const { return object().GetComponent<Body>(); }

void Collider::OnCreated() { scene().world().Extension<PhysicsWorld>().Register(*this); }

void Collider::OnDestroyed() {
    if (world_) world_->Unregister(*this, true);
}

void Collider::ShapeChanged() {
    // Before registration there is no world to notify.
    if (world_) world_->MarkShapeDirty(*this);
}

}  // namespace engine

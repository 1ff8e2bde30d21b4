/*
 * Registers a Body with its PhysicsWorld and holds the pending move for that world to apply.
 */
#include "engine/physics/Body.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Body::~Body() {
    // world_ is null for a Body that was never registered, such as a fresh copy.
    if (world_) world_->Unregister(*this);
}

Vec2 Body::position() const { return transform().position().xy(); }

void Body::MovePosition(Vec2 p) {
    // Thrown before the assignment, so an earlier pending target survives.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        throw std::invalid_argument("Body.MovePosition needs a finite position, got " + ToText(p));
    pendingMove_ = p;
}

void Body::OnCreated() { scene().world().Extension<PhysicsWorld>().Register(*this); }

void Body::OnDestroyed() {
    if (world_) world_->Unregister(*this);
}

}  // namespace engine

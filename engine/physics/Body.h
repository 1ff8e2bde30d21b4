#pragma once
// Body: marks its object as a kinematic mover. Nothing pushes it; the game moves it, either at
// once through the transform or with MovePosition, which the physics world applies at the end
// of the current physics step (reads in that step still see the old position). Trigger contacts
// need a Body on at least one of the two objects.
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {

class PhysicsWorld;

class Body final : public Component {
public:
    Body() = default;
    // The copy has no pending move and no world yet.
    Body(const Body& other) : Component(other) {}
    ~Body() override;

    // The object's world position (x, y) now.
    Vec2 position() const;
    // Moves the object to p (z kept) at the end of the current physics step, or of the next one
    // when called outside a step. A later call in the same step replaces the target.
    void MovePosition(Vec2 p);
    std::optional<Vec2> pendingMove() const { return pendingMove_; }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    friend class PhysicsWorld;

    std::optional<Vec2> pendingMove_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine

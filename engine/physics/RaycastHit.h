#pragma once
// One result of a physics query. Empty (false) when nothing was hit. The collider is a Ref, so a
// hit kept across frames reads empty once its collider is gone.
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/physics/Collider.h"

namespace engine {

struct RaycastHit {
    Ref<Collider> collider;
    // Where the query met the collider (the origin itself for a point query).
    Vec2 point;
    // Distance along the ray from the origin (0 for a point query).
    float distance = 0.0f;

    explicit operator bool() const { return collider.IsAlive(); }
};

}  // namespace engine

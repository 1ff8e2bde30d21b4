#pragma once
// The queries of the current world's physics, for game code:
//   if (auto hit = Physics::Raycast(mouse, Vec2::zero(), 10, mask, -0.1f, 0.1f)) hit.collider->object().tag();
// See PhysicsWorld for the rules and the order of hits.
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance = Mathf::Infinity,
                              LayerMask mask = LayerMask::Everything(), float minDepth = -Mathf::Infinity,
                              float maxDepth = Mathf::Infinity);
    static std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance = Mathf::Infinity,
                                              LayerMask mask = LayerMask::Everything(),
                                              float minDepth = -Mathf::Infinity, float maxDepth = Mathf::Infinity);
    static RaycastHit OverlapBox(Vec2 center, Vec2 size, LayerMask mask = LayerMask::Everything(),
                                 float minDepth = -Mathf::Infinity, float maxDepth = Mathf::Infinity);
};

}  // namespace engine

/*
 * Forwards the static queries to the physics of the current world, looked up afresh on each call,
 * so nothing is kept here between calls. Arguments pass through unchanged; filtering, hit order
 * and odd input are handled in PhysicsWorld.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

RaycastHit Physics::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, float minDepth,
                            float maxDepth) {
    return PhysicsWorld::Current().Raycast(origin, direction, distance, mask, minDepth, maxDepth);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                            float minDepth, float maxDepth) {
    return PhysicsWorld::Current().RaycastAll(origin, direction, distance, mask, minDepth, maxDepth);
}

RaycastHit Physics::OverlapBox(Vec2 center, Vec2 size, LayerMask mask, float minDepth, float maxDepth) {
    return PhysicsWorld::Current().OverlapBox(center, size, mask, minDepth, maxDepth);
}

}  // namespace engine

#pragma once
// The walkability test a path finder uses when the game gives it none: a node is walkable
// unless an enabled collider on the finder's obstacle mask, or a tile with a collider kind
// (Sprite or Grid) on one of its obstacle tilemaps, overlaps the node's square.
#include "engine/pathfinding/GridGraph.h"

namespace engine {

class PathFinder;

class DefaultWalkability {
public:
    // Colliders and tiles that only touch the node's edge do not block it: the square tested is
    // this much smaller than the node on each side.
    static constexpr float kEdgeInset = 0.01f;

    // A provider that reads the finder's obstacle settings at every call, so changing them takes
    // effect at the next scan or region update. The finder must outlive it (its graph owns it).
    static WalkabilityProvider For(PathFinder& finder);
    // The test itself, for one node.
    static bool IsWalkable(const PathFinder& finder, const GridNodeCell& node);
};

}  // namespace engine

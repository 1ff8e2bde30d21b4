#include "engine/pathfinding/DefaultWalkability.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Box3i.h"
#include "engine/math/Vec2.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/physics/Physics.h"
#include "engine/render/Tilemap.h"

namespace engine {

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whether a tile with a collider kind covers part of the world square [lo, hi] (x/y).
bool TileBlocks(const Tilemap& map, Vec3 lo, Vec3 hi) {
    if (map.tileCount() == 0) return false;
    // The square's corners in the map's space (the map may be moved, scaled or turned).
    const Vec3 corners[4] = {map.WorldToLocal({lo.x, lo.y, 0.0f}), map.WorldToLocal({hi.x, lo.y, 0.0f}),
                             map.WorldToLocal({lo.x, hi.y, 0.0f}), map.WorldToLocal({hi.x, hi.y, 0.0f})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec3& c : corners) {
        if (!Finite(c)) return false;  // a map scaled to nothing covers nothing
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Only cells that can hold a tile are looked at (max exclusive).
    const Box3i b = map.cellBounds();
    const double x0 = std::max<double>(std::floor(minX), b.position.x);
    const double x1 = std::min<double>(std::floor(maxX), static_cast<double>(b.position.x) + b.size.x - 1);
    const double y0 = std::max<double>(std::floor(minY), b.position.y);
    const double y1 = std::min<double>(std::floor(maxY), static_cast<double>(b.position.y) + b.size.y - 1);
    if (x0 > x1 || y0 > y1) return false;
    for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x)
            if (map.GetColliderType({x, y, 0}) != TileColliderType::None) return true;
    return false;
}

}  // namespace

WalkabilityProvider DefaultWalkability::For(PathFinder& finder) {
    return [&finder](const GridNodeCell& node) { return IsWalkable(finder, node); };
}

bool DefaultWalkability::IsWalkable(const PathFinder& finder, const GridNodeCell& node) {
    const float half = GridGraph::kNodeSize * 0.5f - kEdgeInset;
    if (finder.obstacleMask.value != 0) {
        const float side = 2.0f * half;
        if (Physics::OverlapBox({node.centre.x, node.centre.y}, {side, side}, finder.obstacleMask)) return false;
    }
    const Vec3 lo{node.centre.x - half, node.centre.y - half, 0.0f};
    const Vec3 hi{node.centre.x + half, node.centre.y + half, 0.0f};
    for (const Ref<SceneObject>& ref : finder.obstacleTilemaps) {
        const SceneObject* o = ref.Get();
        // A hidden map (an edit layer switched off) blocks nothing.
        if (!o || !o->activeInHierarchy()) continue;
        if (const Tilemap* map = o->GetComponent<Tilemap>(); map && TileBlocks(*map, lo, hi)) return false;
    }
    return true;
}

}  // namespace engine

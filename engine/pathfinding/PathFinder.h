#pragma once
// The scene's path finder: one grid graph, its scans and region updates, and the search that
// answers the seekers' requests at the start of each frame (see Seeker).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Ticks.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vec3.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/GridPathSearch.h"
#include "engine/pathfinding/Path.h"

namespace engine {

class SceneObject;

class PathFinder : public Component {
public:
    // Builds the walkability test from a path finder's settings (obstacle mask, obstacle
    // tilemaps) when no provider was given. DefaultWalkability unless replaced; an empty
    // factory makes every node walkable.
    using ProviderFactory = std::function<WalkabilityProvider(PathFinder&)>;
    static void SetDefaultProviderFactory(ProviderFactory factory);

    // Read by the default provider: layers whose colliders block a node, and the objects whose
    // tilemaps block a node where a tile has a collider kind.
    LayerMask obstacleMask;
    std::vector<Ref<SceneObject>> obstacleTilemaps;

    PathFinder() = default;
    // One per scene, holding per-world registrations: not copied.
    PathFinder(const PathFinder&) = delete;

    // The instance that registered first, else the first path finder in the scene; nullptr
    // when there is none.
    static PathFinder* active();

    // New size; the graph is unwalkable until the next scan (a request scans first).
    void SetGrid(Vec3 origin, int width, int depth) { graph_.SetDimensions(origin, width, depth); }
    // Replaces the default provider (the game may supply its own).
    void SetWalkabilityProvider(WalkabilityProvider provider);
    const GridGraph& graph() const { return graph_; }

    // A full rescan at the next path-finder update (frame start); IsScanning() reads true from
    // this call until it is done. Requests that arrive meanwhile are answered after it.
    void Scan();
    bool IsScanning() const { return scanRequested_; }
    // Rescans the nodes overlapping the box once `delay` seconds of game time have passed (at
    // the first path-finder update at or after that time). Skipped while a full scan runs: the
    // scan reads the current layout anyway.
    void UpdateGraphs(const Bounds& box, float delay = 0.0f);

    // The node nearest the position (walkable only when asked), with its centre; invalid when
    // none.
    GridNode GetNearest(Vec3 position, bool walkableOnly = true) const { return graph_.GetNearest(position, walkableOnly); }
    // The nodes holding both points are walkable and connected.
    bool IsPathPossible(Vec3 a, Vec3 b) const;
    bool IsPathPossible(const GridNode& a, const GridNode& b) const { return graph_.IsPathPossible(a.index, b.index); }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    friend class PathFinderWorld;
    struct RegionUpdate {
        Bounds box;
        Ticks due;
    };

    // The path-finder update: a requested scan, then the region updates that are due.
    void RunGraphWork(Ticks now);
    void DoScan();
    void FindPath(Vec3 from, Vec3 to, Path& out);
    void EnsureProvider();

    GridGraph graph_;
    GridPathSearch search_;
    bool customProvider_ = false;
    bool scanRequested_ = false;
    std::vector<RegionUpdate> regionUpdates_;
};

}  // namespace engine

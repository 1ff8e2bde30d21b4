#pragma once
// A grid of square nodes (size 1) over the world's x/y plane, 8-connected without corner
// cutting. Walkability comes from a provider function; connected areas are kept for the
// reachability test. A region update only marks the areas out of date: they are worked out
// again once, at the first read of an area after any number of updates (so the reads are not
// safe from several threads at once).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"

namespace engine {

// One node of a grid graph as handed out to callers.
struct GridNode {
    int index = -1;   // -1: no node
    Vec2i coord;      // (column, row) inside the graph
    Vec3 position;    // the node centre in world units

    bool valid() const { return index >= 0; }
};

// What a walkability provider is asked about one node.
struct GridNodeCell {
    Vec2i coord;   // (column, row) inside the graph
    Vec2i cell;    // the world cell holding the node centre (floor of the centre)
    Vec3 centre;   // node centre in world units; the node covers centre +- 0.5
};

// True when an agent may stand on the node.
using WalkabilityProvider = std::function<bool(const GridNodeCell&)>;

class GridGraph {
public:
    static constexpr float kNodeSize = 1.0f;
    // Larger graphs are refused: the flat arrays are indexed with int.
    static constexpr int kMaxNodes = 1 << 24;

    GridGraph() = default;
    // Throws std::invalid_argument for a non-positive or too large size.
    GridGraph(Vec3 origin, int width, int depth);

    // New origin and size; every node becomes unwalkable until the next Scan().
    void SetDimensions(Vec3 origin, int width, int depth);
    Vec3 origin() const { return origin_; }
    int width() const { return width_; }
    int depth() const { return depth_; }
    int nodeCount() const { return width_ * depth_; }

    // No provider means every node is walkable.
    void SetWalkabilityProvider(WalkabilityProvider provider) { provider_ = std::move(provider); }
    const WalkabilityProvider& walkabilityProvider() const { return provider_; }

    // Asks the provider about every node and rebuilds the areas. If the provider throws, the
    // graph keeps its previous state and the exception propagates.
    void Scan();
    // Re-asks the provider about every node overlapping the world box [min, max] (x/y only);
    // the areas follow when anything changed. Returns whether any node changed.
    bool UpdateRegion(Vec3 min, Vec3 max);
    bool scanned() const { return scanned_; }

    // Inside [origin, origin + (width, depth)) on x/y.
    bool Contains(Vec3 position) const;
    bool IsInside(Vec2i coord) const { return coord.x >= 0 && coord.y >= 0 && coord.x < width_ && coord.y < depth_; }
    int IndexOf(Vec2i coord) const { return coord.y * width_ + coord.x; }
    Vec2i CoordOf(int index) const { return {index % width_, index / width_}; }
    Vec3 NodeCentre(int index) const;
    // Checked: throws std::out_of_range for an index outside the graph.
    GridNode Node(int index) const;
    bool IsWalkable(int index) const { return walkable_[Checked(index)] != 0; }
    // Connected-area id of a node: 0 for an unwalkable node, else 1..areaCount().
    int Area(int index) const {
        const std::size_t i = Checked(index);
        EnsureAreas();
        return area_[i];
    }
    int areaCount() const {
        EnsureAreas();
        return areaCount_;
    }

    // The node nearest the position (the one holding it, clamped to the grid), or with
    // walkableOnly the walkable node with the nearest centre (ties: lower index). An invalid
    // node when none qualifies.
    GridNode GetNearest(Vec3 position, bool walkableOnly) const;
    // Both nodes walkable and in the same connected area.
    bool IsPathPossible(int a, int b) const;

    // Index of the node whose centre is nearest the position among those in `area` (0: any
    // walkable node), ties by lower index; every node at that same distance is appended to
    // `ties` when given (in index order). -1 when none.
    int NearestInArea(Vec3 position, int area, std::vector<int>* ties = nullptr) const;

    // Flat node data for the search (index = row * width + column).
    const std::uint8_t* walkableData() const { return walkable_.data(); }
    const std::int32_t* areaData() const {
        EnsureAreas();
        return area_.data();
    }
    // Bumped whenever walkability changes (scan or region update).
    std::uint64_t version() const { return version_; }

private:
    std::size_t Checked(int index) const;
    // Node column/row holding the position, clamped to the grid.
    Vec2i ClampedCoord(Vec3 position) const;
    bool Ask(int index) const;
    void EnsureAreas() const {
        if (areasStale_) RebuildAreas();
    }
    void RebuildAreas() const;

    Vec3 origin_;
    int width_ = 0;
    int depth_ = 0;
    WalkabilityProvider provider_;
    std::vector<std::uint8_t> walkable_;
    std::vector<std::uint8_t> scratch_;
    // The areas are a cache of walkable_, brought up to date on reading.
    mutable std::vector<std::int32_t> area_;
    mutable std::vector<std::int32_t> queue_;
    mutable int areaCount_ = 0;
    mutable bool areasStale_ = false;
    bool scanned_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace engine

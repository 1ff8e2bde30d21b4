#pragma once
// A* over a grid graph with a binary heap on flat arrays. The arrays are sized once per graph
// size and reused, so searches after the first allocate nothing (given a reused Path).
// Deterministic: neighbours in a fixed order, heap ties broken by lower estimate, then by lower
// node index.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/Path.h"

namespace engine {

class GridPathSearch {
public:
    static constexpr float kStraightCost = 1.0f;
    static constexpr float kDiagonalCost = 1.41421356f;

    // Searches from `start` to `target` and fills `out`. Start or target off the grid, or no
    // walkable node at all, give an error result; nothing throws for bad positions. An
    // unwalkable start starts from its nearest walkable node; an unreachable or unwalkable
    // target gives a partial path to the reachable node nearest it (ties: lower path cost,
    // then lower node index).
    void Find(const GridGraph& graph, Vec3 start, Vec3 target, Path& out);

    // Nodes taken off the heap by the last search.
    int expandedCount() const { return expanded_; }

private:
    struct NodeState {
        std::uint32_t stamp;  // == search_ when the fields below belong to this search
        std::int32_t parent;
        float g;
        float h;
        std::uint32_t closedStamp;
        std::uint32_t goalStamp;
    };
    // Heap entries carry their own keys, so sifting never leaves the heap array. A node whose
    // cost improves is pushed again; the outdated entry is skipped when it surfaces.
    struct HeapEntry {
        float f;
        float h;
        std::int32_t node;
    };

    void Prepare(int nodeCount);
    float Heuristic(int x, int y) const;
    static bool Less(const HeapEntry& a, const HeapEntry& b);
    void Push(HeapEntry e);
    HeapEntry Pop();
    int Run(const GridGraph& graph, int startNode);

    std::vector<NodeState> state_;
    std::vector<HeapEntry> heap_;
    std::vector<int> goals_;
    std::vector<std::pair<int, int>> goalCoords_;
    std::uint32_t search_ = 0;
    int expanded_ = 0;
};

}  // namespace engine

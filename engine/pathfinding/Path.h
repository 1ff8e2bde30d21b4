#pragma once
// The result of one path search.
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/pathfinding/GridGraph.h"

namespace engine {

struct Path {
    // The search could not run (start or target off the grid, no walkable node to start from).
    bool error = false;
    std::string errorLog;
    // The target could not be reached: the path ends at the reachable node nearest it.
    bool partial = false;
    // The nodes from the start node to the end node.
    std::vector<GridNode> nodes;
    // Node centres from the start node to the end node; the last one is the exact target when
    // the path ends on the target's own node.
    std::vector<Vec3> vectorPath;
    // What was asked for.
    Vec3 startPoint;
    Vec3 endPoint;
    // Summed step costs (1 straight, sqrt 2 diagonal) from the start node to the end node.
    float cost = 0.0f;

    // Empties the result but keeps the buffers, so a reused Path does not allocate.
    void Clear() {
        error = false;
        errorLog.clear();
        partial = false;
        nodes.clear();
        vectorPath.clear();
        startPoint = {};
        endPoint = {};
        cost = 0.0f;
    }
};

}  // namespace engine

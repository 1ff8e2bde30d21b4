/*
 * Runs an A* search over a grid graph and turns the result into a path of nodes and world points.
 * Find settles the start node and one or more goal nodes, Prepare opens a new search number, Run
 * expands nodes until it takes a goal off the heap, and Find then follows the parent links back.
 * Per-node state survives between searches and counts only where its stamp equals the current
 * number, so a new search need not clear it. Goals must therefore be marked after Prepare and
 * before Run.
 */
#include "engine/pathfinding/GridPathSearch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/Format.h"

namespace engine {

namespace {

// Fixed neighbour order: the four straight steps, then the diagonals.
constexpr int kDx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
// Pairs with kDx by index. Run relies on entries 4 to 7 being the diagonals.
constexpr int kDy[8] = {0, 0, 1, -1, 1, 1, -1, -1};

// Cost between two nodes with nothing in the way: an offset of (5, 2) takes 2 diagonal and 3
// straight steps.
float Octile(int dx, int dy) {
    dx = std::abs(dx);
    dy = std::abs(dy);
    const int lo = std::min(dx, dy), hi = std::max(dx, dy);
    return static_cast<float>(hi - lo) * GridPathSearch::kStraightCost +
           static_cast<float>(lo) * GridPathSearch::kDiagonalCost;
}

}  // namespace

void GridPathSearch::Prepare(int nodeCount) {
    if (state_.size() != static_cast<std::size_t>(nodeCount)) {
        state_.assign(static_cast<std::size_t>(nodeCount), NodeState{0, -1, 0.0f, 0.0f, 0, 0});
        heap_.reserve(static_cast<std::size_t>(nodeCount) * 2);
        search_ = 0;
    }
    // When the counter wraps to 0, old stamps could match new numbers, so all are reset. 0 stays
    // reserved for nodes no search has touched.
    if (++search_ == 0) {
        for (auto& s : state_) s.stamp = s.closedStamp = s.goalStamp = 0;
        search_ = 1;
    }
    heap_.clear();
    expanded_ = 0;
}

float GridPathSearch::Heuristic(int x, int y) const {
    float best = std::numeric_limits<float>::infinity();
    // The search may end on whichever goal is cheapest, so the smallest estimate counts.
    for (const auto& [gx, gy] : goalCoords_) best = std::min(best, Octile(gx - x, gy - y));
    return best;
}

// Lower estimate first; among equals the one nearer its goal, then the lower node index.
bool GridPathSearch::Less(const HeapEntry& a, const HeapEntry& b) {
    if (a.f != b.f) return a.f < b.f;
    if (a.h != b.h) return a.h < b.h;
    // Breaking the last tie by index makes the expansion order, and so the path, repeatable.
    return a.node < b.node;
}

void GridPathSearch::Push(HeapEntry e) {
    std::size_t pos = heap_.size();
    heap_.push_back(e);
    // Parents move down into the gap and e is written once at the end. The parent of slot 4 is
    // slot 1.
    while (pos > 0) {
        const std::size_t parent = (pos - 1) / 2;
        if (!Less(e, heap_[parent])) break;
        heap_[pos] = heap_[parent];
        pos = parent;
    }
    heap_[pos] = e;
}

GridPathSearch::HeapEntry GridPathSearch::Pop() {
    const HeapEntry top = heap_.front();
    const HeapEntry last = heap_.back();
    heap_.pop_back();
    const std::size_t size = heap_.size();
    // The heap held one entry, so there is no slot left to refill.
    if (size == 0) return top;
    std::size_t pos = 0;
    for (;;) {
        std::size_t child = 2 * pos + 1;
        if (child >= size) break;
        // The smaller child must move up, or it would end below a larger parent.
        if (child + 1 < size && Less(heap_[child + 1], heap_[child])) ++child;
        if (!Less(heap_[child], last)) break;
        heap_[pos] = heap_[child];
        pos = child;
    }
    heap_[pos] = last;
    return top;
}

int GridPathSearch::Run(const GridGraph& graph, int startNode) {
    const int w = graph.width(), d = graph.depth();
    const std::uint8_t* walkable = graph.walkableData();
    NodeState& s0 = state_[static_cast<std::size_t>(startNode)];
    s0.stamp = search_;
    s0.parent = -1;
    s0.g = 0.0f;
    s0.h = Heuristic(startNode % w, startNode / w);
    Push({s0.h, s0.h, startNode});
    while (!heap_.empty()) {
        const HeapEntry top = Pop();
        const int cur = top.node;
        NodeState& sc = state_[static_cast<std::size_t>(cur)];
        // A node whose cost improves is pushed again and its old entry stays in the heap. If g
        // drops from 5 to 4 with h = 3, the entry with f = 8 no longer matches 7 and is dropped.
        if (sc.closedStamp == search_ || top.f != sc.g + sc.h) continue;  // outdated entry
        sc.closedStamp = search_;
        ++expanded_;
        // Tested on removal, not when the goal is first reached, since a cheaper route to it may
        // still be waiting in the heap.
        if (sc.goalStamp == search_) return cur;
        const float gCur = sc.g;
        const int x = cur % w, y = cur / w;
        for (int k = 0; k < 8; ++k) {
            const int nx = x + kDx[k], ny = y + kDy[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= d) continue;
            const int next = ny * w + nx;
            if (!walkable[next]) continue;
            // Going from (2, 2) to (3, 3) needs both (3, 2) and (2, 3) walkable. The graph's
            // 4-connected areas depend on this rule.
            if (k >= 4 && (!walkable[y * w + nx] || !walkable[ny * w + x])) continue;  // no corner cutting
            NodeState& sn = state_[static_cast<std::size_t>(next)];
            const float g = gCur + (k < 4 ? kStraightCost : kDiagonalCost);
            // First touch in this search: the old g and parent are ignored, and h is worked out
            // once.
            if (sn.stamp != search_) {
                sn.stamp = search_;
                sn.h = Heuristic(nx, ny);
            } else if (sn.closedStamp == search_ || !(g < sn.g)) {
                continue;
            }
            sn.parent = cur;
            sn.g = g;
            Push({g + sn.h, sn.h, next});
        }
    }
    return -1;  // cannot happen: every goal lies in the start's area
}

void GridPathSearch::Find(const GridGraph& graph, Vec3 start, Vec3 target, Path& out) {
    out.Clear();
    out.startPoint = start;
    out.endPoint = target;
    auto fail = [&out](std::string text) {
        out.error = true;
        out.errorLog = std::move(text);
    };
    if (graph.nodeCount() == 0) return fail("The grid graph has no nodes");
    if (!graph.Contains(start)) return fail(Format("The start point ({0}, {1}) is outside the grid graph", start.x, start.y));
    if (!graph.Contains(target)) return fail(Format("The target point ({0}, {1}) is outside the grid graph", target.x, target.y));

    int startNode = graph.GetNearest(start, false).index;
    if (!graph.IsWalkable(startNode)) {
        // The path then begins at the nearest walkable node, while startPoint keeps the requested
        // position.
        startNode = graph.NearestInArea(start, 0);
        if (startNode < 0) return fail(Format("No walkable node to start from near ({0}, {1})", start.x, start.y));
    }
    const int area = graph.Area(startNode);
    const int targetNode = graph.GetNearest(target, false).index;

    Prepare(graph.nodeCount());
    goals_.clear();
    // An unwalkable target has area 0 and never matches, so it takes the partial branch as well.
    if (graph.Area(targetNode) == area) {
        goals_.push_back(targetNode);
    } else {
        // All equally near nodes become goals, which lets the search choose the one cheapest to
        // reach.
        graph.NearestInArea(target, area, &goals_);
        out.partial = true;
    }
    goalCoords_.clear();
    for (int g : goals_) {
        state_[static_cast<std::size_t>(g)].goalStamp = search_;
        goalCoords_.emplace_back(g % graph.width(), g / graph.width());
    }

    const int end = Run(graph, startNode);
    if (end < 0) return fail("The search found no node to end on");

    // The start's parent of -1 ends the walk, which runs from end to start and is reversed below.
    for (int i = end; i >= 0; i = state_[static_cast<std::size_t>(i)].parent) out.nodes.push_back(graph.Node(i));
    std::reverse(out.nodes.begin(), out.nodes.end());
    out.cost = state_[static_cast<std::size_t>(end)].g;
    for (const GridNode& n : out.nodes) out.vectorPath.push_back(n.position);
    // Ends on the exact target instead of its node's centre. The first point stays a node centre,
    // unless the path has just this one node.
    if (end == targetNode) out.vectorPath.back() = target;
}

}  // namespace engine

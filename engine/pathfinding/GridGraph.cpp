/*
 * Keeps one walkable flag per node in a flat row-major array and derives connected-area ids from
 * it. Scan and UpdateRegion collect the provider's answers in scratch_ before they touch the
 * flags. Scan then rebuilds the areas at once, while UpdateRegion only marks them stale for the
 * next reader. Position queries work in coordinates relative to the origin, where a node's column
 * and row are simply the floor. The nearest-node search walks square rings outward from the
 * clamped position.
 */
#include "engine/pathfinding/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Float column/row of a coordinate, clamped to [0, size]: a NaN gives 0.
float ClampAxis(float v, int size) {
    // Written as a negated test because a NaN fails every comparison.
    if (!(v > 0.0f)) return 0.0f;
    const float top = static_cast<float>(size);
    return v < top ? v : top;
}

// Floors toward negative infinity: -0.5 belongs to cell -1, where a plain cast would give 0.
int CellOf(float v) {
    // Keeps huge positions off the int conversion; such a cell never meets a graph anyway.
    const float f = std::floor(v);
    // NaN also ends here. Half the limit leaves room for later additions without int overflow.
    if (!(f > -2.0e9f)) return std::numeric_limits<int>::min() / 2;
    if (f > 2.0e9f) return std::numeric_limits<int>::max() / 2;
    return static_cast<int>(f);
}

}  // namespace

GridGraph::GridGraph(Vec3 origin, int width, int depth) { SetDimensions(origin, width, depth); }

void GridGraph::SetDimensions(Vec3 origin, int width, int depth) {
    // The product is taken in 64 bits, since 65536 x 65536 would overflow an int. Throwing before
    // any member changes keeps the old graph intact.
    if (width <= 0 || depth <= 0 || static_cast<long long>(width) * depth > kMaxNodes)
        throw std::invalid_argument("Grid graph size " + std::to_string(width) + " x " + std::to_string(depth) +
                                    " is not allowed (each side at least 1, at most " +
                                    std::to_string(kMaxNodes) + " nodes)");
    origin_ = origin;
    width_ = width;
    depth_ = depth;
    const auto n = static_cast<std::size_t>(width) * static_cast<std::size_t>(depth);
    walkable_.assign(n, 0);
    area_.assign(n, 0);
    scratch_.clear();
    queue_.clear();
    areaCount_ = 0;
    // All flags and area ids are 0 and agree with each other, so nothing needs rebuilding.
    areasStale_ = false;
    scanned_ = false;
    ++version_;
}

std::size_t GridGraph::Checked(int index) const {
    if (index < 0 || index >= nodeCount())
        throw std::out_of_range("Grid node index " + std::to_string(index) + " is outside the graph (" +
                                std::to_string(nodeCount()) + " nodes)");
    return static_cast<std::size_t>(index);
}

Vec3 GridGraph::NodeCentre(int index) const {
    const Vec2i c = CoordOf(static_cast<int>(Checked(index)));
    // With a width of 5, index 7 is column 2, row 1, and its centre is the origin plus (2.5, 1.5).
    return {origin_.x + (static_cast<float>(c.x) + 0.5f), origin_.y + (static_cast<float>(c.y) + 0.5f), origin_.z};
}

GridNode GridGraph::Node(int index) const {
    // Checked before CoordOf, which would divide by a zero width on an empty graph.
    Checked(index);
    return {index, CoordOf(index), NodeCentre(index)};
}

bool GridGraph::Ask(int index) const {
    if (!provider_) return true;
    GridNodeCell info;
    info.coord = CoordOf(index);
    info.centre = NodeCentre(index);
    // The world cell differs from the graph coordinate unless the origin lies in cell (0, 0): with
    // origin x = -3.5, column 0 has its centre at -3 and so lies in cell -3.
    info.cell = {CellOf(info.centre.x), CellOf(info.centre.y)};
    return provider_(info);
}

void GridGraph::Scan() {
    const int n = nodeCount();
    scratch_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) scratch_[static_cast<std::size_t>(i)] = Ask(i) ? 1 : 0;
    // Reached only when every call to the provider has returned. scratch_ is left with the old
    // flags, as a buffer for later use.
    walkable_.swap(scratch_);
    RebuildAreas();
    scanned_ = true;
    // Rises even if the scan changed no flag, unlike in UpdateRegion.
    ++version_;
}

bool GridGraph::UpdateRegion(Vec3 min, Vec3 max) {
    if (nodeCount() == 0) return false;
    const float x0 = min.x - origin_.x, x1 = max.x - origin_.x;
    const float y0 = min.y - origin_.y, y1 = max.y - origin_.y;
    if (!(x0 <= x1) || !(y0 <= y1)) return false;  // empty or NaN
    if (x1 < 0.0f || y1 < 0.0f || x0 >= static_cast<float>(width_) || y0 >= static_cast<float>(depth_)) return false;
    // Both ends are inclusive: local x from 1.2 to 3.0 covers columns 1 to 3. Infinite bounds
    // become huge cells and are cut to the grid's border here.
    const int c0 = std::max(0, CellOf(x0)), c1 = std::min(width_ - 1, CellOf(x1));
    const int r0 = std::max(0, CellOf(y0)), r1 = std::min(depth_ - 1, CellOf(y1));

    // Ask first, change after, so a throwing provider leaves the graph as it was.
    scratch_.clear();
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) scratch_.push_back(Ask(r * width_ + c) ? 1 : 0);
    bool changed = false;
    std::size_t k = 0;
    // Must visit the nodes in the same order as the loop above, because k pairs each node with its
    // stored answer.
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c, ++k) {
            auto& w = walkable_[static_cast<std::size_t>(r * width_ + c)];
            if (w != scratch_[k]) {
                w = scratch_[k];
                changed = true;
            }
        }
    if (changed) {
        areasStale_ = true;
        ++version_;
    }
    return changed;
}

void GridGraph::RebuildAreas() const {
    // Diagonal steps need both side nodes walkable, so 4-connected components are exactly the
    // sets of mutually reachable nodes.
    const int n = nodeCount();
    std::fill(area_.begin(), area_.end(), 0);
    // A node enters the queue at most once, so n slots are enough and tail needs no bounds check.
    queue_.resize(static_cast<std::size_t>(n));
    int next = 0;
    for (int seed = 0; seed < n; ++seed) {
        // Seeds go in index order, so ids follow each area's lowest index: a single row of flags 1
        // 1 0 1 1 gets areas 1 1 0 2 2.
        if (!walkable_[static_cast<std::size_t>(seed)] || area_[static_cast<std::size_t>(seed)] != 0) continue;
        ++next;
        std::size_t head = 0, tail = 0;
        queue_[tail++] = seed;
        area_[static_cast<std::size_t>(seed)] = next;
        while (head < tail) {
            const int i = queue_[head++];
            const int x = i % width_, y = i / width_;
            // -1 stands for no neighbour. The column tests stop i + 1 and i - 1 from running into
            // the next or previous row.
            const int around[4] = {x + 1 < width_ ? i + 1 : -1, x > 0 ? i - 1 : -1, y + 1 < depth_ ? i + width_ : -1,
                                   y > 0 ? i - width_ : -1};
            for (int j : around) {
                if (j < 0) continue;
                const auto u = static_cast<std::size_t>(j);
                if (walkable_[u] && area_[u] == 0) {
                    // Labelled when queued, not when taken out; otherwise two neighbours could
                    // queue the same node and overrun the queue.
                    area_[u] = next;
                    queue_[tail++] = j;
                }
            }
        }
    }
    areaCount_ = next;
    areasStale_ = false;
}

bool GridGraph::Contains(Vec3 position) const {
    const float x = position.x - origin_.x, y = position.y - origin_.y;
    // The upper edges are exclusive, and a NaN coordinate makes the result false.
    return x >= 0.0f && y >= 0.0f && x < static_cast<float>(width_) && y < static_cast<float>(depth_);
}

Vec2i GridGraph::ClampedCoord(Vec3 position) const {
    const float x = ClampAxis(position.x - origin_.x, width_);
    const float y = ClampAxis(position.y - origin_.y, depth_);
    // ClampAxis can return the size itself: at the right edge of a 10 wide graph x is 10, which is
    // brought back to column 9.
    return {std::min(width_ - 1, static_cast<int>(x)), std::min(depth_ - 1, static_cast<int>(y))};
}

GridNode GridGraph::GetNearest(Vec3 position, bool walkableOnly) const {
    if (nodeCount() == 0) return {};
    if (!walkableOnly) return Node(IndexOf(ClampedCoord(position)));
    const int i = NearestInArea(position, 0);
    return i < 0 ? GridNode{} : Node(i);
}

bool GridGraph::IsPathPossible(int a, int b) const {
    if (a < 0 || b < 0 || a >= nodeCount() || b >= nodeCount()) return false;
    EnsureAreas();
    const int areaA = area_[static_cast<std::size_t>(a)];
    // Area 0 is ruled out because all unwalkable nodes share it without being connected.
    return areaA != 0 && areaA == area_[static_cast<std::size_t>(b)];
}

int GridGraph::NearestInArea(Vec3 position, int area, std::vector<int>* ties) const {
    if (nodeCount() == 0 || std::isnan(position.x) || std::isnan(position.y)) return -1;
    // Area 0 reads only the walkable flags, so stale areas can stay stale.
    if (area != 0) EnsureAreas();
    const Vec2i c = ClampedCoord(position);
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = -1;
    // Entries the caller already had in ties are kept; only those from here on are replaced or
    // sorted.
    const std::size_t tieStart = ties ? ties->size() : 0;

    auto consider = [&](int x, int y) {
        const int i = y * width_ + x;
        const auto u = static_cast<std::size_t>(i);
        if (area == 0 ? walkable_[u] == 0 : area_[u] != area) return;
        const float dx = (origin_.x + (static_cast<float>(x) + 0.5f)) - position.x;
        const float dy = (origin_.y + (static_cast<float>(y) + 0.5f)) - position.y;
        const float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            bestIndex = i;
            if (ties) {
                // A closer node makes the ties gathered so far worthless.
                ties->resize(tieStart);
                ties->push_back(i);
            }
        } else if (d == best) {
            if (i < bestIndex) bestIndex = i;
            if (ties) ties->push_back(i);
        }
    };

    const int maxRing = std::max(width_, depth_);
    for (int r = 0; r <= maxRing; ++r) {
        // Every node of ring r lies at least r - 0.5 from the (clamped) position.
        const float bound = static_cast<float>(r) - 0.5f;
        // Stops only when the bound is strictly greater, so equally near nodes in later rings
        // still count. If ring 2 gave a best of 8, ring 3 is searched (2.5 squared is 6.25) and
        // ring 4 is not (12.25).
        if (bestIndex >= 0 && bound > 0.0f && bound * bound > best) break;
        if (r == 0) {
            consider(c.x, c.y);
            continue;
        }
        const int xa = std::max(0, c.x - r), xb = std::min(width_ - 1, c.x + r);
        if (c.y - r >= 0)
            for (int x = xa; x <= xb; ++x) consider(x, c.y - r);
        if (c.y + r < depth_)
            for (int x = xa; x <= xb; ++x) consider(x, c.y + r);
        // Leaves out the corners, which the two rows already covered; a repeated corner would
        // appear twice in ties.
        const int ya = std::max(0, c.y - r + 1), yb = std::min(depth_ - 1, c.y + r - 1);
        if (c.x - r >= 0)
            for (int y = ya; y <= yb; ++y) consider(c.x - r, y);
        if (c.x + r < width_)
            for (int y = ya; y <= yb; ++y) consider(c.x + r, y);
    }
    // Rings do not meet the nodes in index order.
    if (ties) std::sort(ties->begin() + static_cast<std::ptrdiff_t>(tieStart), ties->end());
    return bestIndex;
}

}  // namespace engine

#pragma once
// The cells of a tilemap's bounds along one axis, for scans column by column: the lower bound
// included, the upper excluded, whatever the sign of the size.
#include <algorithm>

#include "engine/math/Box3i.h"

struct CellSpan {
    int from;
    int to;

    static CellSpan Of(int position, int size) {
        return {std::min(position, position + size), std::max(position, position + size)};
    }
    static CellSpan X(const engine::Box3i& bounds) { return Of(bounds.position.x, bounds.size.x); }
    static CellSpan Y(const engine::Box3i& bounds) { return Of(bounds.position.y, bounds.size.y); }
    // v kept inside the span, the lower limit first: an empty span gives its lower end.
    int Clamp(int v) const {
        if (v < from) return from;
        if (v > to - 1) return to - 1;
        return v;
    }
};

// Calls fn(x, y) for every cell of the bounds, column by column (x outer, y inner).
template <class F>
void ForEachCell(const engine::Box3i& bounds, F&& fn) {
    const CellSpan xs = CellSpan::X(bounds);
    const CellSpan ys = CellSpan::Y(bounds);
    for (int x = xs.from; x < xs.to; ++x) {
        for (int y = ys.from; y < ys.to; ++y) fn(x, y);
    }
}

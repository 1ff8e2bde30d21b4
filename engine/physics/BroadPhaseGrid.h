#pragma once
// Uniform grid over axis-aligned boxes, rebuilt in one pass: a point or box query visits only
// the proxies whose cells it touches. Cells hash into a power-of-two table laid out flat
// (counting sort), so a rebuild allocates nothing once the arrays have grown. Boxes that span
// very many cells are kept in a separate list every query visits.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

class BroadPhaseGrid {
public:
    // A box spanning more cells than this goes to the always-visited list.
    static constexpr std::int64_t kMaxCellsPerProxy = 256;

    // cellSize > 0 and finite, else std::invalid_argument.
    explicit BroadPhaseGrid(float cellSize = 2.0f);

    // The cells a box is filed in. A box with a NaN or infinite corner is not filed at all (it
    // can never be hit); one spanning too many cells goes to the always-visited list.
    struct CellRange {
        std::int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool filed = false;
        bool oversized = false;
        friend bool operator==(const CellRange&, const CellRange&) = default;
    };

    float cellSize() const { return cellSize_; }
    CellRange RangeOf(Vec2 min, Vec2 max) const;

    // Rebuild: Begin, Add every proxy, End. Queries read the last finished build.
    void Begin();
    void Add(int proxy, Vec2 min, Vec2 max) { Add(proxy, RangeOf(min, max)); }
    void Add(int proxy, const CellRange& range);
    void End();

    // fn(proxy) for each proxy filed in the point's cell, plus the oversized ones; exact tests are
    // the caller's.
    template <class F>
    void ForEachAt(Vec2 p, F&& fn) const;
    // fn(proxy) for each proxy filed in a cell the box touches, plus the oversized ones. A proxy
    // filed in several of those cells comes once per cell.
    template <class F>
    void ForEachIn(Vec2 min, Vec2 max, F&& fn) const;

private:
    struct Entry {
        std::int32_t cx;
        std::int32_t cy;
        std::int32_t proxy;
    };
    static constexpr std::int32_t kCellLimit = 1 << 28;

    std::int32_t Cell(float v) const {
        const float c = v * inverseCellSize_;
        if (!(c > -static_cast<float>(kCellLimit))) return -kCellLimit;
        if (c > static_cast<float>(kCellLimit)) return kCellLimit;
        // Floor without a library call: truncate, then step down for negative fractions.
        const auto i = static_cast<std::int32_t>(c);
        return static_cast<float>(i) > c ? i - 1 : i;
    }
    std::uint32_t Bucket(std::int32_t cx, std::int32_t cy) const {
        const std::uint32_t h = static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cy) * 19349663u;
        return (h ^ (h >> 16)) & mask_;
    }
    template <class F>
    void VisitCell(std::int32_t cx, std::int32_t cy, F& fn) const;

    float cellSize_;
    float inverseCellSize_;
    std::vector<Entry> staged_;
    std::vector<Entry> entries_;            // grouped by bucket
    std::vector<std::uint32_t> bucketStart_;  // bucket b holds entries_[start[b], start[b + 1])
    std::vector<std::int32_t> oversized_;
    std::vector<std::int32_t> stagedOversized_;
    std::vector<std::uint32_t> cursor_;
    std::uint32_t mask_ = 0;
    // Cell range holding any entry (empty when minCx > maxCx).
    std::int32_t minCx_ = 1, minCy_ = 1, maxCx_ = 0, maxCy_ = 0;
};

template <class F>
void BroadPhaseGrid::VisitCell(std::int32_t cx, std::int32_t cy, F& fn) const {
    const std::uint32_t b = Bucket(cx, cy);
    for (std::uint32_t i = bucketStart_[b], e = bucketStart_[b + 1]; i < e; ++i) {
        const Entry& en = entries_[i];
        if (en.cx == cx && en.cy == cy) fn(static_cast<int>(en.proxy));
    }
}

template <class F>
void BroadPhaseGrid::ForEachAt(Vec2 p, F&& fn) const {
    for (std::int32_t o : oversized_) fn(static_cast<int>(o));
    if (entries_.empty() || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
    VisitCell(Cell(p.x), Cell(p.y), fn);
}

template <class F>
void BroadPhaseGrid::ForEachIn(Vec2 min, Vec2 max, F&& fn) const {
    for (std::int32_t o : oversized_) fn(static_cast<int>(o));
    if (entries_.empty() || std::isnan(min.x) || std::isnan(min.y) || std::isnan(max.x) || std::isnan(max.y)) return;
    // Only the occupied part of the grid can hold anything.
    const std::int32_t x0 = std::max(Cell(min.x), minCx_), x1 = std::min(Cell(max.x), maxCx_);
    const std::int32_t y0 = std::max(Cell(min.y), minCy_), y1 = std::min(Cell(max.y), maxCy_);
    if (x0 > x1 || y0 > y1) return;
    const std::int64_t cells = (std::int64_t(x1) - x0 + 1) * (std::int64_t(y1) - y0 + 1);
    if (cells > static_cast<std::int64_t>(entries_.size())) {
        // Fewer entries than cells: walking the entries is cheaper.
        for (const Entry& en : entries_)
            if (en.cx >= x0 && en.cx <= x1 && en.cy >= y0 && en.cy <= y1) fn(static_cast<int>(en.proxy));
        return;
    }
    for (std::int32_t cy = y0; cy <= y1; ++cy)
        for (std::int32_t cx = x0; cx <= x1; ++cx) VisitCell(cx, cy, fn);
}

}  // namespace engine

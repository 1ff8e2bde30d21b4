/*
 * Files boxes into a hashed grid by a counting sort. Add stages one entry per covered cell; End
 * counts entries per bucket, turns the counts into start offsets and copies the entries into
 * place. Queries see the previous build until End runs, so none may run during it.
 */
#include "engine/physics/BroadPhaseGrid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

BroadPhaseGrid::BroadPhaseGrid(float cellSize) : cellSize_(cellSize), inverseCellSize_(1.0f / cellSize) {
    // The negated test also catches NaN. Checking the inverse rejects sizes so small that 1 /
    // cellSize overflows, such as 1e-39.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize) || !std::isfinite(inverseCellSize_))
        throw std::invalid_argument("BroadPhaseGrid cell size must be positive and finite, got " +
                                    std::to_string(cellSize));
    bucketStart_.assign(2, 0);
}

void BroadPhaseGrid::Begin() {
    staged_.clear();
    stagedOversized_.clear();
}

BroadPhaseGrid::CellRange BroadPhaseGrid::RangeOf(Vec2 min, Vec2 max) const {
    CellRange r;
    if (!std::isfinite(min.x) || !std::isfinite(min.y) || !std::isfinite(max.x) || !std::isfinite(max.y)) return r;
    r.x0 = Cell(std::min(min.x, max.x));
    r.x1 = Cell(std::max(min.x, max.x));
    r.y0 = Cell(std::min(min.y, max.y));
    r.y1 = Cell(std::max(min.y, max.y));
    r.filed = true;
    // Computed in 64 bits, as clamped cell ranges can multiply to about 2^58. A 16 by 16 box (256
    // cells) is still filed; 17 by 16 is oversized.
    r.oversized = (std::int64_t(r.x1) - r.x0 + 1) * (std::int64_t(r.y1) - r.y0 + 1) > kMaxCellsPerProxy;
    return r;
}

void BroadPhaseGrid::Add(int proxy, const CellRange& r) {
    if (!r.filed) return;
    if (r.oversized) {
        stagedOversized_.push_back(proxy);
        return;
    }
    for (std::int32_t cy = r.y0; cy <= r.y1; ++cy)
        for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) staged_.push_back({cx, cy, proxy});
}

void BroadPhaseGrid::End() {
    std::uint32_t buckets = 16;
    while (buckets < staged_.size()) buckets <<= 1;
    // Set before any Bucket call below, which reads it. 20 staged entries give 32 buckets and mask
    // 31.
    mask_ = buckets - 1;

    bucketStart_.assign(buckets + 1, 0);
    minCx_ = minCy_ = 1;
    maxCx_ = maxCy_ = 0;
    if (!staged_.empty()) {
        minCx_ = maxCx_ = staged_.front().cx;
        minCy_ = maxCy_ = staged_.front().cy;
    }
    for (const Entry& e : staged_) {
        // Counted one slot ahead so the running sum yields starts: counts 2, 0, 3 become 0, 2, 2,
        // 5.
        ++bucketStart_[Bucket(e.cx, e.cy) + 1];
        minCx_ = std::min(minCx_, e.cx);
        maxCx_ = std::max(maxCx_, e.cx);
        minCy_ = std::min(minCy_, e.cy);
        maxCy_ = std::max(maxCy_, e.cy);
    }
    for (std::uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];

    entries_.resize(staged_.size());
    // Fill each bucket from its start; staged_ order is kept inside a bucket.
    cursor_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    // Advances the copied cursors, leaving bucketStart_ intact for queries.
    for (const Entry& e : staged_) entries_[cursor_[Bucket(e.cx, e.cy)]++] = e;

    oversized_.swap(stagedOversized_);
    stagedOversized_.clear();
}

}  // namespace engine

/*
 * Checks the grid that narrows down which boxes a point or area query must look at. Boxes are
 * filed by index between Begin and End, and queries afterwards hand back candidate indices. The
 * grid may report too many boxes or the same one twice, but it must not miss a finite box that
 * holds the point or overlaps the area.
 */
#include "engine/physics/BroadPhaseGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/math/RandomGenerator.h"

using engine::BroadPhaseGrid;
using engine::Vec2;

TEST(BroadPhaseGridTest, CandidatesAlwaysIncludeEveryBoxHoldingThePoint) {
    // The fixed seed repeats the same boxes and points on each run, so a failing index can be
    // reproduced.
    engine::RandomGenerator rng(7);
    BroadPhaseGrid grid(2.0f);
    std::vector<std::pair<Vec2, Vec2>> boxes;
    grid.Begin();
    for (int i = 0; i < 400; ++i) {
        const Vec2 c{rng.Range(-30.0f, 30.0f), rng.Range(-30.0f, 30.0f)};
        // Mostly small, a few spanning many cells (the always-visited list).
        const float r = i % 50 == 0 ? rng.Range(20.0f, 40.0f) : rng.Range(0.1f, 3.0f);
        // A box's position in this vector equals the index given to Add, which lets the check
        // below look it up.
        boxes.push_back({c - Vec2{r, r}, c + Vec2{r, r}});
        grid.Add(i, boxes.back().first, boxes.back().second);
    }
    grid.End();
    for (int q = 0; q < 500; ++q) {
        // Reaches past the ±30 range of the centres, so sparse and empty regions are queried too.
        const Vec2 p{rng.Range(-40.0f, 40.0f), rng.Range(-40.0f, 40.0f)};
        std::vector<bool> seen(boxes.size(), false);
        grid.ForEachAt(p, [&](int i) { seen[static_cast<std::size_t>(i)] = true; });
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto& [lo, hi] = boxes[i];
            // Edges count as inside. Extra candidates are not checked, since only a missing one
            // breaks the contract.
            if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) {
                ASSERT_TRUE(seen[i]) << "box " << i;
            }
        }
    }
}

TEST(BroadPhaseGridTest, BoxQueriesFindOverlapsAndSkipNonFiniteEntries) {
    BroadPhaseGrid grid(1.0f);
    const float inf = std::numeric_limits<float>::infinity();
    grid.Begin();
    grid.Add(0, {-5.5f, -5.5f}, {-4.5f, -4.5f});  // negative cells: floor, not truncation
    grid.Add(1, {10, 10}, {11, 11});
    grid.Add(2, {0, 0}, {inf, 1});  // never filed
    grid.End();
    std::vector<int> found;
    grid.ForEachIn({-5.0f, -5.0f}, {-4.9f, -4.9f}, [&](int i) { found.push_back(i); });
    EXPECT_EQ(found, std::vector<int>{0});
    found.clear();
    grid.ForEachAt({-0.5f, -0.5f}, [&](int i) { found.push_back(i); });
    EXPECT_TRUE(found.empty());
    found.clear();
    // A query far larger than the occupied grid still finds both filed boxes.
    grid.ForEachIn({-inf, -inf}, {inf, inf}, [&](int i) { found.push_back(i); });
    std::sort(found.begin(), found.end());
    // A box covering several cells may be reported once per cell. Sorting first matters because
    // unique drops only neighbouring repeats.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    EXPECT_EQ(found, (std::vector<int>{0, 1}));
}

TEST(BroadPhaseGridTest, RejectsABadCellSize) {
    EXPECT_THROW(BroadPhaseGrid(0.0f), std::invalid_argument);
    EXPECT_THROW(BroadPhaseGrid(-1.0f), std::invalid_argument);
    // NaN fails every ordered comparison, so a plain "size <= 0" test would let it through.
    EXPECT_THROW(BroadPhaseGrid(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
}

/*
 * Checks an integer box held as a minimum corner plus a size. The maximum corner is the sum of the
 * two and lies outside the box, so a size of 1 covers one cell along an axis and a size of 0 or
 * less covers none. The closing case sets a box from two corners and reads it back as position and
 * size.
 */
#include "engine/math/Box3i.h"

#include <gtest/gtest.h>

#include <climits>

using namespace engine;

TEST(Box3i, MaxIsPositionPlusSizeAndExclusive) {
    const Box3i b{Vec3i(-2, 3, 0), Vec3i(4, 5, 1)};
    EXPECT_EQ(b.min(), Vec3i(-2, 3, 0));
    EXPECT_EQ(b.max(), Vec3i(2, 8, 1));
    EXPECT_EQ(b.xMin(), -2);
    EXPECT_EQ(b.xMax(), 2);
    EXPECT_EQ(b.yMax(), 8);
    EXPECT_EQ(b.zMin(), 0);
    EXPECT_EQ(b.zMax(), 1);
    EXPECT_TRUE(b.Contains({-2, 3, 0}));
    EXPECT_TRUE(b.Contains({1, 7, 0}));
    EXPECT_FALSE(b.Contains({2, 3, 0}));
    EXPECT_FALSE(b.Contains({-2, 8, 0}));
    EXPECT_FALSE(b.Contains({-3, 3, 0}));
    EXPECT_EQ(b.center(), Vec3(0.0f, 5.5f, 0.5f));
}

TEST(Box3i, TilemapBoundsHoldLayerZeroOnlyAndZeroDepthHoldsNothing) {
    // Cell bounds of a tilemap: zMin 0, size.z 1. A cell is inside on layer 0 only.
    const Box3i tilemap{0, 0, 0, 10, 10, 1};
    EXPECT_TRUE(tilemap.Contains({4, 4, 0}));
    EXPECT_FALSE(tilemap.Contains({4, 4, 1}));
    EXPECT_FALSE(tilemap.Contains({4, 4, -1}));
    // A saved box of zero depth would count every cell as outside.
    const Box3i flat{0, 0, 0, 10, 10, 0};
    EXPECT_FALSE(flat.Contains({4, 4, 0}));
}

TEST(Box3i, NegativeSizeIsEmpty) {
    const Box3i b{Vec3i(5, 5, 0), Vec3i(-3, 2, 1)};
    // Size -3 puts the maximum x at 2, below the minimum 5; the reversed span 2..5 must not count
    // as inside either.
    for (int x = 0; x <= 6; ++x) EXPECT_FALSE(b.Contains({x, 5, 0})) << x;
    EXPECT_FALSE(Box3i().Contains({0, 0, 0}));
}

TEST(Box3i, ContainsWorksAtTheIntLimits) {
    // The maximum x does not fit in an int, and INT_MIN minus the minimum would wrap to 2, which
    // looks inside a size of 10.
    const Box3i b{Vec3i(INT_MAX - 1, 0, 0), Vec3i(10, 1, 1)};
    EXPECT_TRUE(b.Contains({INT_MAX, 0, 0}));
    EXPECT_FALSE(b.Contains({INT_MIN, 0, 0}));
}

TEST(Box3i, SetMinMaxAndTextRoundTrip) {
    Box3i b;
    b.SetMinMax({1, 2, 0}, {4, 6, 1});
    EXPECT_EQ(b, Box3i(Vec3i(1, 2, 0), Vec3i(3, 4, 1)));
    EXPECT_EQ(ToText(b), "Position: (1, 2, 0), Size: (3, 4, 1)");
    EXPECT_EQ(ToText(Box3i()), "Position: (0, 0, 0), Size: (0, 0, 0)");
}

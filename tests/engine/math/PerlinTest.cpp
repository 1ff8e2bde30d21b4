/*
 * Checks two-dimensional gradient noise scaled to the range 0 to 1. The cases cover its fixed
 * value at lattice points, its spread, its continuity from cell to cell and the repeatability of
 * its field.
 */
#include "engine/math/Perlin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

TEST(Perlin, IsExactlyHalfAtEveryIntegerPoint) {
    // At a lattice point the offset to the corner is zero, so the gradient contributes nothing and
    // the middle value remains. 1e20 lies beyond the int range, where a plain cast to a cell index
    // would be undefined.
    const float points[][2] = {{3, 7}, {0, 0}, {-5, 12}, {255, 256}, {1e6f, -1e6f}, {-1, -1}, {1e20f, 3}};
    for (const auto& p : points) EXPECT_EQ(Perlin::Noise(p[0], p[1]), 0.5f) << p[0] << ", " << p[1];
}

TEST(Perlin, StaysInZeroToOneAndVaries) {
    // The extremes start reversed so that the samples replace them.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 300; ++i)
        for (int j = 0; j < 300; ++j) {
            const float v = Perlin::Noise(i * 0.137f - 20.0f, j * 0.113f - 17.0f);
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
            lowest = std::fmin(lowest, v);
            highest = std::fmax(highest, v);
        }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
}

TEST(Perlin, IsContinuousAcrossCellEdges) {
    for (float edge : {2.0f, -3.0f, 0.0f, 255.0f, 256.0f}) {
        for (float other : {0.3f, 4.7f, -8.2f}) {
            // The two samples are 0.002 apart on either side of the edge, so a jump between cells
            // would exceed the tolerance.
            const float h = 1e-3f;
            EXPECT_NEAR(Perlin::Noise(edge - h, other), Perlin::Noise(edge + h, other), 0.01f) << edge;
            EXPECT_NEAR(Perlin::Noise(other, edge - h), Perlin::Noise(other, edge + h), 0.01f) << edge;
        }
    }
}

TEST(Perlin, UsesAFixedFieldAndTreatsNonFiniteInputAsHalf) {
    // Fixed permutation: the same values in every run.
    EXPECT_EQ(Perlin::Noise(0.5f, 0.5f), 0.3125f);
    EXPECT_FLOAT_EQ(Perlin::Noise(3.25f, 7.75f), 0.527218342f);
    EXPECT_EQ(Perlin::Noise(std::numeric_limits<float>::quiet_NaN(), 1.5f), 0.5f);
    EXPECT_EQ(Perlin::Noise(0.5f, std::numeric_limits<float>::infinity()), 0.5f);
}

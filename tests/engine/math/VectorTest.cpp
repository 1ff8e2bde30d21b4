/*
 * Pins down the numeric rules of the float and integer vectors at the values where they change:
 * comparison thresholds, zero and denormal lengths, the limits of int, and bad indices. Most
 * expectations compare exactly, so the inputs are chosen to give results without rounding, or to
 * show that a function returns its target itself and not a value close to it. The last test fixes
 * the text that vectors produce in logs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Format.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "engine/math/Vec4.h"

using namespace engine;

TEST(Vectors, EqualityIsExactAndApproxEqualUsesSquaredDistanceBelow1e10) {
    const Vec3 a{1.0f, 2.0f, 3.0f};
    // Floats near 1 are about 1.2e-7 apart, so adding 1e-6 really changes x and exact equality
    // must notice it.
    EXPECT_NE(a, a + Vec3(1e-6f, 0.0f, 0.0f));
    EXPECT_TRUE(ApproxEqual(a, a + Vec3(1e-6f, 0.0f, 0.0f)));
    // Around the threshold: distance 0.99e-5 (squared 9.8e-11) is equal, 1.01e-5 is not.
    EXPECT_TRUE(ApproxEqual(Vec3::zero(), Vec3(0.99e-5f, 0.0f, 0.0f)));
    // 1.01e-5 squared is about 1.02e-10, just over the 1e-10 limit.
    EXPECT_FALSE(ApproxEqual(Vec3::zero(), Vec3(1.01e-5f, 0.0f, 0.0f)));
    EXPECT_TRUE(ApproxEqual(Vec2::zero(), Vec2(0.0f, 0.99e-5f)));
    EXPECT_FALSE(ApproxEqual(Vec2::zero(), Vec2(0.0f, 1.01e-5f)));
    EXPECT_TRUE(ApproxEqual(Vec4::zero(), Vec4(0.0f, 0.0f, 0.0f, 0.99e-5f)));
    EXPECT_FALSE(ApproxEqual(Vec4::zero(), Vec4(0.0f, 0.0f, 0.0f, 1.01e-5f)));
    // Equality goes by value and not by bits: -0 and 0 differ in the sign bit but compare equal.
    EXPECT_EQ(Vec3(0.0f, 0.0f, 0.0f), Vec3(-0.0f, 0.0f, 0.0f));
}

TEST(Vectors, NormalizedIsZeroAtOrBelowMagnitude1e5) {
    // A length right at the cutoff still gives zero; twice that length already gives a full unit
    // vector.
    EXPECT_EQ(Vec3(1e-5f, 0.0f, 0.0f).normalized(), Vec3::zero());
    EXPECT_EQ(Vec3(2e-5f, 0.0f, 0.0f).normalized(), Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Vec2(0.0f, 1e-5f).normalized(), Vec2::zero());
    EXPECT_EQ(Vec4(1e-5f, 0.0f, 0.0f, 0.0f).normalized(), Vec4::zero());
    EXPECT_FLOAT_EQ(Vec3(3.0f, 4.0f, 12.0f).normalized().magnitude(), 1.0f);
    Vec2 v{3.0f, 4.0f};
    v.Normalize();
    EXPECT_EQ(v, Vec2(0.6f, 0.8f));
}

TEST(Vectors, MoveTowardsReturnsTheTargetExactlyWithinReach) {
    const Vec3 target{0.7f, 0.3f, 0.0f};
    Vec3 p = Vec3::zero();
    int steps = 0;
    // The exact comparison ends the loop only if a step lands on the target itself. The cap of 100
    // turns a step that never lands into a failed test instead of a hang.
    while (p != target && steps < 100) {
        p = Vec3::MoveTowards(p, target, 0.1f);
        ++steps;
    }
    EXPECT_EQ(p, target);
    // Seven steps of 0.1 cover 0.7; the eighth has only about 0.06 left and lands.
    EXPECT_EQ(steps, 8);  // |target| = 0.7616
    // Exactly the distance away: lands.
    EXPECT_EQ(Vec2::MoveTowards(Vec2(0.0f, 0.0f), Vec2(3.0f, 4.0f), 5.0f), Vec2(3.0f, 4.0f));
    EXPECT_TRUE(ApproxEqual(Vec2::MoveTowards(Vec2(0.0f, 0.0f), Vec2(3.0f, 4.0f), 2.5f), Vec2(1.5f, 2.0f)));
    // From zero to one in four dimensions the distance is sqrt(4) = 2, exactly the allowed step.
    EXPECT_EQ(Vec4::MoveTowards(Vec4::zero(), Vec4::one(), 2.0f), Vec4::one());
}

TEST(Vectors, LerpClampsTAndLerpUnclampedExtrapolates) {
    const Vec3 a{0.0f, 0.0f, 0.0f}, b{10.0f, -10.0f, 4.0f};
    // A t of 2 is clamped to 1 and must give b exactly; LerpUnclamped below goes on to twice b.
    EXPECT_EQ(Vec3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vec3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vec3::Lerp(a, b, 0.5f), Vec3(5.0f, -5.0f, 2.0f));
    EXPECT_EQ(Vec3::LerpUnclamped(a, b, 2.0f), Vec3(20.0f, -20.0f, 8.0f));
    EXPECT_EQ(Vec2::Lerp(Vec2(0, 0), Vec2(2, 2), 3.0f), Vec2(2, 2));
    EXPECT_EQ(Vec2::LerpUnclamped(Vec2(0, 0), Vec2(2, 2), -1.0f), Vec2(-2, -2));
}

TEST(Vectors, ArithmeticAndProductsFollowTheLeftHandedAxes) {
    EXPECT_EQ(Vec3::Cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(Vec3::Dot(Vec3(1, 2, 3), Vec3(4, 5, 6)), 32.0f);
    EXPECT_EQ(Vec3::Scale(Vec3(1, 2, 3), Vec3(2, 0, -1)), Vec3(2, 0, -3));
    EXPECT_EQ(Vec3::Min(Vec3(1, 5, 3), Vec3(2, 0, 3)), Vec3(1, 0, 3));
    EXPECT_EQ(Vec3::Max(Vec3(1, 5, 3), Vec3(2, 0, 3)), Vec3(2, 5, 3));
    // The differences are 0, 3 and 4, so the distance is exactly 5.
    EXPECT_EQ(Vec3::Distance(Vec3(1, 1, 1), Vec3(1, 4, 5)), 5.0f);
    EXPECT_EQ(Vec2(1, 2) * 2.0f - Vec2(0.5f, 0.5f), Vec2(1.5f, 3.5f));
    EXPECT_EQ(-Vec3(1, -2, 3) / 2.0f, Vec3(-0.5f, 1.0f, -1.5f));
    EXPECT_EQ(Vec3(2, 3, 4).sqrMagnitude(), 29.0f);
}

TEST(Vectors, TwoAndThreeDimensionsConvertWithZeroZ) {
    const Vec3 widened = Vec2(1.0f, 2.0f);
    EXPECT_EQ(widened, Vec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(static_cast<Vec2>(Vec3(1.0f, 2.0f, 3.0f)), Vec2(1.0f, 2.0f));
    // The Vec2 is widened with z = 0 before the addition, so z stays 3.
    EXPECT_EQ(Vec3(1, 2, 3) + Vec2(1, 1), Vec3(2, 3, 3));
    const Vec3i cell = Vec2i(4, 5);
    EXPECT_EQ(cell, Vec3i(4, 5, 0));
    EXPECT_EQ(static_cast<Vec2i>(Vec3i(4, 5, 6)), Vec2i(4, 5));
    EXPECT_EQ(Vec3(Vec3i(1, -2, 3)), Vec3(1.0f, -2.0f, 3.0f));
    EXPECT_EQ(Vec2(Vec2i(7, 8)), Vec2(7.0f, 8.0f));
    EXPECT_EQ(Vec4(Vec3(1, 2, 3), 4.0f).xyz(), Vec3(1, 2, 3));
}

TEST(Vectors, FloorToIntIsCheckedAndFloorsNegatives) {
    // Flooring differs from a plain cast below zero: -0.5 becomes -1, where a cast to int would
    // give 0.
    EXPECT_EQ(Vec3::FloorToInt(Vec3(-0.5f, 1.5f, 2.0f)), Vec3i(-1, 1, 2));
    EXPECT_EQ(Vec2::FloorToInt(Vec2(-0.0f, -3.25f)), Vec2i(0, -4));
    EXPECT_THROW(Vec3::FloorToInt(Vec3(0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f)), std::out_of_range);
    // 3e9 is above INT_MAX (2147483647). Converting such a float to int is undefined in C++, so
    // the range has to be checked before the cast.
    EXPECT_THROW(Vec2::FloorToInt(Vec2(3e9f, 0.0f)), std::out_of_range);
}

TEST(Vectors, ComponentAccessIsChecked) {
    EXPECT_EQ(Vec3(1, 2, 3)[2], 3.0f);
    EXPECT_THROW(Vec3(1, 2, 3)[3], std::out_of_range);
    EXPECT_THROW(Vec2(1, 2)[-1], std::out_of_range);
    EXPECT_THROW(Vec4(1, 2, 3, 4)[4], std::out_of_range);
    EXPECT_EQ(Vec3i(1, 2, 3)[1], 2);
    EXPECT_THROW(Vec2i(1, 2)[2], std::out_of_range);
}

TEST(Vectors, SafeInverseTreatsAZeroAxisAsZeroNeverInfinity) {
    EXPECT_EQ(Vec3::SafeInverse(Vec3(2.0f, -4.0f, 0.0f)), Vec3(0.5f, -0.25f, 0.0f));
    EXPECT_EQ(Vec3::SafeInverse(Vec3(-0.0f, 1.0f, 1e-45f)), Vec3(0.0f, 1.0f, 0.0f));  // 1/denormal overflows
    EXPECT_EQ(Vec3::SafeReciprocal(0.0f), 0.0f);
}

TEST(IntVectors, ArithmeticWrapsInsteadOfOverflowing) {
    // Signed overflow is undefined in C++, so the operators can't simply add ints; these cases
    // hold them to two's complement wrapping.
    EXPECT_EQ(Vec2i(INT_MAX, 0) + Vec2i(1, 0), Vec2i(INT_MIN, 0));
    EXPECT_EQ(Vec3i(INT_MIN, 0, 0) - Vec3i(1, 0, 0), Vec3i(INT_MAX, 0, 0));
    // INT_MIN has no positive counterpart in int, so negating it wraps back to itself.
    EXPECT_EQ(-Vec3i(INT_MIN, 1, 0), Vec3i(INT_MIN, -1, 0));
    // The true quotient 2147483648 doesn't fit in int, and a plain division may trap here, so
    // dividing by -1 needs its own care.
    EXPECT_EQ(Vec2i(INT_MIN, 6) / -1, Vec2i(INT_MIN, -6));
    EXPECT_EQ(Vec3i(7, -7, 9) / 2, Vec3i(3, -3, 4));  // toward zero
    EXPECT_THROW(Vec2i(1, 1) / 0, std::domain_error);
    EXPECT_THROW(Vec3i(1, 1, 1) / 0, std::domain_error);
    // The sum is 2^63 - 2^33 + 2, which just fits in 64 bits; the squares must be widened before
    // multiplying.
    EXPECT_EQ(Vec2i(INT_MAX, INT_MAX).sqrMagnitude(), 2 * static_cast<std::int64_t>(INT_MAX) * INT_MAX);
    EXPECT_EQ(Vec3i(2, 3, 6).magnitude(), 7.0f);
    // The x difference is 2^32 - 1, too large for int, so subtracting with the wrapping operator
    // would give a distance of 1.
    EXPECT_EQ(Vec3i::Distance(Vec3i(INT_MIN, 0, 0), Vec3i(INT_MAX, 0, 0)), 4294967295.0f);
    EXPECT_EQ(Vec3i(1, 2, 3) * 2 + Vec3i::one(), Vec3i(3, 5, 7));
    EXPECT_EQ(Vec2i::Min(Vec2i(1, 5), Vec2i(2, 0)), Vec2i(1, 0));
    EXPECT_EQ(Vec3i::Max(Vec3i(1, 5, 3), Vec3i(2, 0, 3)), Vec3i(2, 5, 3));
}

TEST(IntVectors, HashDistinguishesEveryCellOfAGrid) {
    std::unordered_set<Vec3i> cells;
    std::unordered_set<Vec2i> flat;
    // 20 x 20 cells give 400 flat entries and, on two z layers, 800; negative coordinates are
    // included.
    for (int x = -10; x < 10; ++x)
        for (int y = -10; y < 10; ++y) {
            cells.insert({x, y, 0});
            cells.insert({x, y, 1});
            flat.insert({x, y});
        }
    EXPECT_EQ(cells.size(), 800u);
    EXPECT_EQ(flat.size(), 400u);
    EXPECT_EQ(cells.count(Vec3i(-10, 9, 1)), 1u);
    EXPECT_EQ(cells.count(Vec3i(-10, 9, 2)), 0u);
}

TEST(Vectors, LogTextListsComponentsWithSevenSignificantDigits) {
    EXPECT_EQ(ToText(Vec3(1.0f, 0.5f, -2.0f)), "(1, 0.5, -2)");
    // At seven digits 60.000004 rounds to 60.00000 and 29.999998 to 30.00000, and trailing zeros
    // are dropped.
    EXPECT_EQ(ToText(Vec2(60.000004f, 29.999998f)), "(60, 30)");
    // Negative zero prints without its sign, and 1234567 uses all seven digits without turning to
    // exponent form.
    EXPECT_EQ(ToText(Vec4(0.1f, -0.0f, 1234567.0f, 3.0f)), "(0.1, 0, 1234567, 3)");
    EXPECT_EQ(ToText(Vec2i(-3, 4)), "(-3, 4)");
    EXPECT_EQ(ToText(Vec3i(1, -2, 3)), "(1, -2, 3)");
    EXPECT_EQ(Format("moved to {0} from cell {1}", Vec3(1.5f, 2.0f, 0.0f), Vec3i(1, 2, 0)),
              "moved to (1.5, 2, 0) from cell (1, 2, 0)");
}

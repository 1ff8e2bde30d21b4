/*
 * Pins the scalar helpers: clamping, rounding, checked conversion to int, stepping towards a
 * target, angle wrapping and interpolation. Many cases sit on an edge where a simpler formula
 * gives another answer, such as ties, reversed limits, the ends of the int range, negative zero
 * and half turns. Exact equality is used where the result must be hit precisely, and the float
 * comparison where rounding is acceptable.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace engine;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

TEST(Mathf, ClampTakesTheLowerLimitFirstEvenWhenLimitsAreReversed) {
    struct Case {
        float v, lo, hi, expected;
    } cases[] = {
        {4, 5, 3, 5}, {6, 5, 3, 3}, {4.5f, 5, 3, 5},  // lo > hi: below lo wins, then above hi
        {2, 1, 3, 2}, {0, 1, 3, 1}, {4, 1, 3, 3},     // ordinary limits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Clamp(c.v, c.lo, c.hi), c.expected) << c.v << " in " << c.lo << ".." << c.hi;
        // The int overload gets the same cases truncated; 4.5 becomes 4, which is still below 5,
        // so the expected value holds.
        EXPECT_EQ(Mathf::Clamp(static_cast<int>(c.v), static_cast<int>(c.lo), static_cast<int>(c.hi)),
                  static_cast<int>(c.expected));
    }
    // Also proves that the int overload can be evaluated at compile time.
    static_assert(Mathf::Clamp(4, 5, 3) == 5 && Mathf::Clamp(6, 5, 3) == 3);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(Mathf, RoundHalfEvenSendsTiesToTheEvenNeighbourInFloatAndDouble) {
    struct Case {
        double v, expected;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, -0.0}, {-1.5, -2}, {-2.5, -2}, {2.4, 2}, {2.6, 3}};
    for (const auto& c : cases) {
        // Equality treats 0 and -0 as the same, so the sign of the result for -0.5 is not checked
        // here.
        EXPECT_EQ(Mathf::RoundHalfEven(static_cast<float>(c.v)), static_cast<float>(c.expected)) << c.v;
        EXPECT_EQ(Mathf::RoundHalfEven(c.v), c.expected) << c.v;
        EXPECT_EQ(Mathf::RoundToInt(static_cast<float>(c.v)), static_cast<int>(c.expected)) << c.v;
        EXPECT_EQ(Mathf::RoundToInt(c.v), static_cast<int>(c.expected)) << c.v;
    }
    // The float just below 0.5 is not a tie: it rounds down, where floor(x + 0.5) would give 1.
    EXPECT_EQ(Mathf::RoundToInt(0.49999997f), 0);
}

TEST(Mathf, CheckedConversionsRoundTheRightWay) {
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::TruncToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
    EXPECT_EQ(Mathf::TruncToInt(2.999), 2);
    // The edges of the int range.
    EXPECT_EQ(Mathf::FloorToInt(-2147483648.0f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(2147483520.0f), 2147483520);  // largest float below 2^31
    // Only a double can hold this value. It exceeds INT_MAX, yet its floor fits, so the range has
    // to be judged after rounding.
    EXPECT_EQ(Mathf::FloorToInt(2147483647.5), INT_MAX);
    // Likewise below INT_MIN: dropping the fraction moves the value back into range.
    EXPECT_EQ(Mathf::TruncToInt(-2147483648.9), INT_MIN);
}

TEST(Mathf, CheckedConversionsThrowOnNaNInfinityAndOutOfRange) {
    // 2147483648 is 2^31, one past INT_MAX, and -2147483904 is the next float below INT_MIN, as
    // floats of that size are 256 apart.
    const float badFloats[] = {kNaN, kInf, -kInf, 2147483648.0f, -2147483904.0f, 3e9f, -3e9f};
    for (float v : badFloats) {
        EXPECT_THROW(Mathf::FloorToInt(v), std::out_of_range) << v;
        EXPECT_THROW(Mathf::CeilToInt(v), std::out_of_range) << v;
        EXPECT_THROW(Mathf::TruncToInt(v), std::out_of_range) << v;
        EXPECT_THROW(Mathf::RoundToInt(v), std::out_of_range) << v;
    }
    // The same input floors to INT_MAX, but its ceiling is 2^31, which does not fit.
    EXPECT_THROW(Mathf::CeilToInt(2147483647.5), std::out_of_range);
    EXPECT_THROW(Mathf::FloorToInt(-2147483648.5), std::out_of_range);
    EXPECT_THROW(Mathf::RoundToInt(static_cast<double>(kNaN)), std::out_of_range);
    // The message has to name the conversion that failed, so that a caller can tell which one it
    // was.
    try {
        Mathf::FloorToInt(kNaN);
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("FloorToInt"), std::string::npos) << e.what();
    }
}

TEST(Mathf, MoveTowardsLandsExactlyOnTheTarget) {
    // Adding 0.1f seven times overshoots 0.7f; stepping toward it must not.
    float v = 0.0f;
    int steps = 0;
    // The cap on steps turns a target that is never hit exactly into a failure instead of an
    // endless loop.
    while (v != 0.7f && steps < 100) {
        v = Mathf::MoveTowards(v, 0.7f, 0.1f);
        ++steps;
    }
    EXPECT_EQ(v, 0.7f);
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(Mathf::MoveTowards(5.0f, 2.0f, 1.0f), 4.0f);
    // A distance equal to the step counts as reached.
    EXPECT_EQ(Mathf::MoveTowards(5.0f, 2.0f, 3.0f), 2.0f);
}

TEST(Mathf, AnglesTurnAlongTheShorterArc) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    // 540 wraps to 180, and a half turn is reported as +180, not -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(-720.0f, 30.0f), 30.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The difference is -20, so the step goes down from 10 to 5 instead of up through 180.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
    // Within one step it returns the target itself, not an equivalent angle.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    // -20 and 700 are two full turns apart, so the difference is 0 and the target comes back as
    // written.
    EXPECT_EQ(Mathf::MoveTowardsAngle(-20.0f, 700.0f, 5.0f), 700.0f);
}

TEST(Mathf, RepeatWrapsIntoTheLengthWhileFmodKeepsTheSign) {
    // Wrapping subtracts floor(-10 / 360) = -1 lengths, which gives -10 + 360 = 350; the remainder
    // further down keeps the sign of its first argument.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(2.5f, 1.0f), 0.5f);
    // A length of 0 yields 0, where a division by it would produce NaN.
    EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Fmod(-370.0f, 360.0f), -10.0f);
    EXPECT_FLOAT_EQ(Mathf::Fmod(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Fmod(-0.5f, 360.0f), -0.5f);
}

TEST(Mathf, NormalizeAngle360StaysInsideTheHalfOpenRange) {
    EXPECT_EQ(Mathf::NormalizeAngle360(-10.0f), 350.0f);
    EXPECT_EQ(Mathf::NormalizeAngle360(360.0f), 0.0f);
    EXPECT_EQ(Mathf::NormalizeAngle360(720.5f), 0.5f);
    // Equality cannot tell -0 from 0, so the sign bit is read directly.
    EXPECT_FALSE(std::signbit(Mathf::NormalizeAngle360(-0.0f)));
    // A tiny negative angle must not come back as 360.
    const float tiny = Mathf::NormalizeAngle360(-1e-7f);
    // -1e-7 + 360 rounds to exactly 360 in float, so adding a turn is not enough to keep the upper
    // end out.
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LT(tiny, 360.0f);
}

TEST(Mathf, SmallHelpersFollowTheirDefinitions) {
    EXPECT_EQ(Mathf::SmoothStep01(0.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep01(1.0f), 1.0f);
    EXPECT_EQ(Mathf::SmoothStep01(0.5f), 0.5f);
    // t * t * (3 - 2t) = 0.0625 * 2.5 = 0.15625.
    EXPECT_EQ(Mathf::SmoothStep01(0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep01(2.0f), -4.0f);  // no clamping: callers clamp
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Zero of either sign counts as positive, so the result is never 0 in these cases.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends would divide by zero; the answer is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 5.0f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The smallest positive float must still match 0, which a purely relative tolerance would
    // refuse.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-45f));
    // -INT_MIN is one more than INT_MAX and cannot be returned as an int.
    EXPECT_THROW(Mathf::Abs(INT_MIN), std::overflow_error);
    EXPECT_EQ(Mathf::Abs(-5), 5);
}

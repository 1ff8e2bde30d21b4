/*
 * Pins down the numbers behind movement on the farm: the spring step, the easing and parabola
 * curves, the duration text and the list shuffle. The functions are called without a farm or a
 * scene, and a spring carries its state from one call to the next in the record passed in. The
 * shuffle tests seed the engine's shared random state first, because the shuffle draws from it.
 * Many comparisons are exact, so rearranging a float expression in the code under test can fail
 * them even where the algebra is equal.
 */
#include "game/shared/Motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "game/farm/Manager.h"
#include "game/shared/IListExtensions.h"

namespace {

using Spring = Manager::SpringValue;

// Leaves the target and both snap thresholds at the record's defaults; a case that needs other
// thresholds sets them afterwards.
Spring MakeSpring(float value, float velocity, float stiffness, float damping) {
    Spring s;
    s.currentValue = value;
    s.currentVelocity = velocity;
    s.stiffness = stiffness;
    s.damping = damping;
    return s;
}

TEST(MotionSpring, RecordDefaults) {
    const Spring s;
    EXPECT_EQ(s.currentValue, 0.0f);
    EXPECT_EQ(s.currentVelocity, 0.0f);
    EXPECT_EQ(s.targetValue, 0.0f);
    EXPECT_EQ(s.stiffness, 1.0f);
    EXPECT_EQ(s.damping, 0.1f);
    EXPECT_EQ(s.valueThreshold, 0.01f);
    EXPECT_EQ(s.velocityThreshold, 0.01f);
}

TEST(MotionSpring, StepIsSemiImplicitEulerCappedAtTwoHundredths) {
    struct Case {
        const char* name;
        Spring start;
        float target;
        float delta;
    };
    const Case cases[] = {
        {"small step", MakeSpring(0, 0, 1200, 18), 100, 0.01f},
        {"capped step", MakeSpring(0, 0, 1200, 18), 100, 0.5f},
        {"with velocity", MakeSpring(5, -30, 300, 4), -20, 0.02f},
    };
    for (const Case& c : cases) {
        Spring s = c.start;
        Manager::SpringCalculation(s, c.target, c.delta);
        const float h = std::min(c.delta, 0.02f);
        // The value moves by the new velocity, not the old one. Third case: h = 0.02, v = -30 x
        // 0.92 + 0.02 x 300 x (-25) = -177.6, so the value goes from 5 to 1.448. The capped case
        // also uses h = 0.02: v = 2400 and the value reaches 48.
        const float v = c.start.currentVelocity * std::max(0.0f, 1.0f - h * c.start.damping) +
                        h * c.start.stiffness * (c.target - c.start.currentValue);
        // Exact equality holds only while the spring stays outside its snap thresholds, as each of
        // these cases does after one step.
        EXPECT_EQ(s.currentVelocity, v) << c.name;
        EXPECT_EQ(s.currentValue, c.start.currentValue + h * v) << c.name;
        EXPECT_EQ(s.targetValue, c.target) << c.name;
    }
}

TEST(MotionSpring, HalfSecondDeltaMovesExactlyLikeTwoHundredths) {
    Spring a = MakeSpring(3, 7, 1200, 18);
    Spring b = a;
    // Both springs start as copies, so a difference in the step length would build up over the
    // run; the assertions stop at the first step that differs.
    for (int i = 0; i < 20; ++i) {
        Manager::SpringCalculation(a, -4, 0.5f);
        Manager::SpringCalculation(b, -4, 0.02f);
        ASSERT_EQ(a.currentValue, b.currentValue) << "step " << i;
        ASSERT_EQ(a.currentVelocity, b.currentVelocity) << "step " << i;
    }
}

TEST(MotionSpring, HeavyDampingDropsTheOldVelocity) {
    // 1 - 0.02 x 100 = -1 is clamped to 0: only the pull remains.
    Spring s = MakeSpring(0, 500, 10, 100);
    // Without the clamp the old velocity would come back reversed: -500 + 0.2 = -499.8 instead of
    // 0.2.
    Manager::SpringCalculation(s, 1, 0.02f);
    EXPECT_EQ(s.currentVelocity, 0.02f * 10.0f * 1.0f);
}

TEST(MotionSpring, SnapIsStrictOnBothThresholds) {
    // Power-of-two thresholds and a stiffness of 0 keep every number exact: with no pull the
    // velocity only decays (damping 0 keeps it), and the value moves by h x v.
    struct Case {
        const char* name;
        float value;
        float velocity;
        bool snaps;
    };
    // Distances are from the target 10, against limits of 0.5. 9.5 is exactly 0.5 away, and 9.75
    // is near enough but moves at exactly 0.5, so neither snaps. Only 9.75 at velocity 0.25 is
    // inside both limits.
    const Case cases[] = {
        {"value outside", 9.25f, 0.0f, false},
        {"value exactly at threshold", 9.5f, 0.0f, false},
        {"velocity exactly at threshold", 10.0f - 0.25f, 0.5f, false},
        {"both inside", 10.0f - 0.25f, 0.25f, true},
    };
    for (const Case& c : cases) {
        Spring s = MakeSpring(c.value, c.velocity, 0.0f, 0.0f);
        s.valueThreshold = 0.5f;
        s.velocityThreshold = 0.5f;
        Manager::SpringCalculation(s, 10.0f, 0.0f);  // h = 0: the value stays where it is
        if (c.snaps) {
            EXPECT_EQ(s.currentValue, 10.0f) << c.name;
            EXPECT_EQ(s.currentVelocity, 0.0f) << c.name;
        } else {
            EXPECT_EQ(s.currentValue, c.value) << c.name;
            EXPECT_EQ(s.currentVelocity, c.velocity) << c.name;
        }
    }
}

TEST(MotionCurves, ValuesAtTheEdges) {
    // Zero is a case of its own: just above it the curve is already near 2^-10 = 0.000977, so the
    // formula alone would not start at 0.
    EXPECT_EQ(Manager::EaseInExpo(0.0f), 0.0f);
    EXPECT_NEAR(Manager::EaseInExpo(0.0001f), 0.000977f, 0.000001f);
    EXPECT_EQ(Manager::EaseInExpo(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Manager::EaseInOutBack(0.5f), 0.5f);
    // This curve pulls back below its start before it rises, so callers must accept values outside
    // 0 to 1.
    EXPECT_LT(Manager::EaseInOutBack(0.1f), 0.0f);
    EXPECT_EQ(Manager::EaseInOutBack(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Manager::EaseInOutBack(1.0f), 1.0f);
    // Input outside 0 to 1 gives 0 whichever easing flags are set.
    EXPECT_EQ(Manager::ParabolaWithEase(2.0f, false, false), 0.0f);
    EXPECT_EQ(Manager::ParabolaWithEase(-1.0f, true, true), 0.0f);
    EXPECT_EQ(Manager::ParabolaWithEase(0.5f, false, false), 1.0f);
    EXPECT_EQ(Manager::ParabolaWithEase(0.5f, true, true), 1.0f);
    // Here u is the eased input to 4u(1 - u). Easing in squares 0.5 to 0.25 and easing out turns
    // it into 0.75; both give 4 x 0.25 x 0.75 = 0.75. With both flags u stays 0.5, the peak.
    EXPECT_FLOAT_EQ(Manager::ParabolaWithEase(0.5f, true, false), 0.75f);   // u = 0.25
    EXPECT_FLOAT_EQ(Manager::ParabolaWithEase(0.5f, false, true), 0.75f);   // u = 0.75
    // The rise is a square, (0.1 / 0.2)^2 = 0.25; it then holds 1 up to 0.8 and falls as the
    // mirror image.
    EXPECT_FLOAT_EQ(Manager::ParabolicPlateau(0.1f, 0.2f, 0.8f), 0.25f);
    EXPECT_EQ(Manager::ParabolicPlateau(0.5f, 0.2f, 0.8f), 1.0f);
    EXPECT_NEAR(Manager::ParabolicPlateau(0.9f, 0.2f, 0.8f), 0.25f, 1e-6f);  // (0.1 / 0.2)^2 in float
    EXPECT_EQ(Manager::FastLerp(2.0f, 4.0f, 0.5f), 3.0f);
    // The fraction is clamped to 0 to 1, so 7 gives the end value and -7 the start value, with no
    // extrapolation.
    EXPECT_EQ(Manager::FastLerp(2.0f, 4.0f, 7.0f), 4.0f);
    EXPECT_EQ(Manager::FastLerp(2.0f, 4.0f, -7.0f), 2.0f);
    EXPECT_EQ(Manager::EaseInSine(1.0f), 1.0f);
    EXPECT_EQ(Manager::EaseOutSine(1.0f), 1.0f);
    EXPECT_EQ(Manager::EaseInSine(0.0f), 0.0f);
    EXPECT_EQ(Manager::EaseOutQuart(1.0f), 1.0f);
    EXPECT_EQ(Manager::EaseOutCubic(0.0f), 0.0f);
    // Powers of 0.5 are exact in binary, which is why these four can be compared without a
    // tolerance.
    EXPECT_EQ(Manager::EaseInQuint(0.5f), 0.03125f);
    EXPECT_EQ(Manager::EaseInQuart(0.5f), 0.0625f);
    EXPECT_EQ(Manager::EaseInCubic(0.5f), 0.125f);
    EXPECT_EQ(Manager::EaseInSquared(0.5f), 0.25f);
}

TEST(MotionCurves, SineEasingsAreDoublePrecision) {
    const float x = 0.3f;
    // Only the final result is narrowed to float. Doing the cosine or the multiplication in float
    // could change the last bits and fail the exact comparison.
    EXPECT_EQ(Manager::EaseInSine(x),
              static_cast<float>(1.0 - std::cos(static_cast<double>(x) * 3.14159265358979323846 / 2.0)));
    EXPECT_EQ(Manager::EaseOutSine(x),
              static_cast<float>(std::sin(static_cast<double>(x) * 3.14159265358979323846 / 2.0)));
}

TEST(MotionCurves, PlateauRunningToTheEndGivesZeroNotNaN) {
    // With the plateau ending at 1 the fall has length 1 - 1 = 0, so its formula would divide 0 by
    // 0 here.
    EXPECT_EQ(Manager::ParabolicPlateau(1.0f, 0.2f, 1.0f), 0.0f);
    EXPECT_EQ(Manager::ParabolicPlateau(5.0f, 0.2f, 1.0f), 0.0f);
    EXPECT_EQ(Manager::ParabolicPlateau(0.5f, 0.2f, 1.0f), 1.0f);
}

TEST(MotionDuration, TimeFromSecondsTable) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Whole days are dropped: 90000 s is a day and an hour, giving "1h ". Parts that are zero are
    // left out, but the hour and minute parts keep their trailing space, as in "2m ". Fractions
    // are cut off, not rounded, and negative or NaN input gives an empty text.
    const Case cases[] = {
        {3725.0f, "1h 2m 5s"}, {120.0f, "2m "},  {0.0f, ""},       {90000.0f, "1h "},
        {59.9f, "59s"},        {-5.0f, ""},      {3600.0f, "1h "}, {61.0f, "1m 1s"},
        {86400.0f, ""},        {0.5f, ""},       {std::nanf(""), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Manager::TimeFromSeconds(c.seconds), c.text) << c.seconds;
    // Clamped to the longest duration (2^63 - 1 ticks of 100 ns), without overflow.
    EXPECT_EQ(Manager::TimeFromSeconds(1e30f), "2h 48m 5s");
    // Infinity meets the same clamp. That longest duration is 10675199 days, 2 h, 48 min and 5 s,
    // and the days are dropped.
    EXPECT_EQ(Manager::TimeFromSeconds(std::numeric_limits<float>::infinity()), "2h 48m 5s");
}

TEST(MotionShuffle, ShortListsAreUnchanged) {
    engine::Random::InitState(7);
    std::vector<int> none;
    IListExtensions::Shuffle(none);
    EXPECT_TRUE(none.empty());
    std::vector<int> one{42};
    IListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
}

TEST(MotionShuffle, SeededShuffleIsAPermutationAndRepeatable) {
    std::vector<int> a(50);
    std::iota(a.begin(), a.end(), 0);
    std::vector<int> b = a;
    engine::Random::InitState(99);
    IListExtensions::Shuffle(a);
    // The same seed again before the second shuffle, or it would continue the first one's sequence
    // and give another order.
    engine::Random::InitState(99);
    IListExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    // Sorting back to 0..49 proves that no item was lost or doubled; the next check rules out a
    // shuffle that does nothing.
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(a, expected);
}

TEST(MotionShuffle, EveryOrderOfThreeIsAboutEquallyLikely) {
    engine::Random::InitState(2024);
    std::array<int, 6> counts{};
    const int runs = 60000;
    for (int r = 0; r < runs; ++r) {
        std::array<int, 3> v{0, 1, 2};
        IListExtensions::Shuffle(v);
        // The first item picks a pair of codes and the order of the other two picks within it: {1,
        // 0, 2} gives 2 and {1, 2, 0} gives 3.
        const int code = v[0] * 2 + (v[1] > v[2] ? 1 : 0);  // 6 orders -> 0..5
        ++counts[static_cast<std::size_t>(code)];
    }
    // 10000 expected, 1000 allowed. Swapping each position with any of the three would give orders
    // 4/27 or 5/27 of the runs, about 8889 or 11111, and fail.
    for (int c : counts) EXPECT_NEAR(c, runs / 6, runs / 60) << "an order is favoured";
}

}  // namespace

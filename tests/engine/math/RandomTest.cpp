/*
 * Tests the shared random functions, the seeded generator behind them, a scripted replacement and
 * a separate generator of doubles. The shared functions draw from a current source, normally the
 * engine generator, and a scoped object swaps in another source until its block ends. Tests that
 * use the shared functions therefore reseed or install a script first. Statistical checks use
 * fixed seeds, so they give the same result on each run, and exact values pin the sequences
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/math/DoubleRng.h"
#include "engine/math/Random.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/ScriptedRandom.h"

using namespace engine;

TEST(Random, IntegerRangeExcludesTheTopAndReturnsTheLowEndWhenEmpty) {
    Random::InitState(7);
    int seen[2] = {0, 0};
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(0, 2);
        ASSERT_TRUE(v == 0 || v == 1) << v;
        ++seen[v];
    }
    // The expected count is 5000 with a standard deviation of 50, so 4500 leaves a wide margin.
    EXPECT_GT(seen[0], 4500);
    EXPECT_GT(seen[1], 4500);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        const int neg = Random::Range(-3, 0);
        ASSERT_TRUE(neg >= -3 && neg < 0) << neg;
    }
}

TEST(Random, IntegerRangeIsUniform) {
    RandomGenerator g(99);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) ++counts[g.Range(0, 3)];
    // The standard deviation is about 82, so 400 is nearly five of them.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
}

TEST(Random, FloatRangeIncludesBothEndsAndAllowsReversedBounds) {
    Random::InitState(11);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(5.0f, 1.0f);
        ASSERT_TRUE(v >= 1.0f && v <= 5.0f) << v;
        const float u = Random::value();
        ASSERT_TRUE(u >= 0.0f && u <= 1.0f) << u;
    }
    // Both ends are outcomes of the raw bits, in either order of the bounds.
    EXPECT_EQ(RandomGenerator::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(RandomGenerator::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // One cleared bit, 0x100 below the maximum, must already give less than 1.
    EXPECT_LT(RandomGenerator::UnitFromBits(0xFFFFFEFFu), 1.0f);
    const float pairs[][2] = {{1.0f, 5.0f}, {5.0f, 1.0f}, {0.93f, 1.08f}, {-0.2f, 0.3f}, {130.0f, 150.0f}};
    for (const auto& p : pairs) {
        // Both ends are compared exactly, because a + (b - a) * 1 can miss b by a rounding step.
        EXPECT_EQ(RandomGenerator::RangeFromUnit(p[0], p[1], 0.0f), p[0]);
        EXPECT_EQ(RandomGenerator::RangeFromUnit(p[0], p[1], 1.0f), p[1]);
    }
    // Bounds too wide for b - a still stay finite and inside.
    const float huge = RandomGenerator::RangeFromUnit(-3e38f, 3e38f, 0.75f);
    // The proper blend is -3e38 * 0.25 + 3e38 * 0.75 = 1.5e38, although b - a overflows to
    // infinity.
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedRepeatsTheSequenceOnEveryPlatform) {
    // Integer, float and vector draws are interleaved, so the comparison also shows that each kind
    // advances the sequence repeatably.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 100)));
            out.push_back(Random::Range(-1.0f, 1.0f));
            out.push_back(Random::insideUnitCircle().x);
        }
        return out;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
    // The generator is integer-only; these values hold on any machine and compiler.
    RandomGenerator g(1);
    const std::uint32_t expected[] = {1695105466u, 1423115009u, 634581793u, 1068227753u};
    for (std::uint32_t e : expected) EXPECT_EQ(g.NextUInt(), e);
    RandomGenerator h(12345);
    // Pins the reduction to a range as well as the raw bits; a different mapping would change
    // recorded sequences.
    for (int e : {538, 581, 478, 941}) EXPECT_EQ(h.Range(0, 1000), e);
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
    RandomGenerator g(5);
    int inner = 0, quadrant[4] = {0, 0, 0, 0};
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const Vec2 p = g.insideUnitCircle();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        // A radius drawn uniformly would put half of the points in here instead of a quarter.
        if (p.magnitude() < 0.5f) ++inner;  // a quarter of the area
        // Index 0 to 3: add 1 for a negative x and 2 for a negative y.
        ++quadrant[(p.x >= 0 ? 0 : 1) + (p.y >= 0 ? 0 : 2)];
    }
    EXPECT_NEAR(inner / double(n), 0.25, 0.02);
    for (int q : quadrant) EXPECT_NEAR(q / double(n), 0.25, 0.02);
}

TEST(Random, OnUnitCircleGivesUnitVectorsInEveryDirection) {
    RandomGenerator g(6);
    int quadrant[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        const Vec2 p = g.onUnitCircle();
        ASSERT_NEAR(p.magnitude(), 1.0f, 1e-5f);
        ++quadrant[(p.x >= 0 ? 0 : 1) + (p.y >= 0 ? 0 : 2)];
    }
    for (int q : quadrant) EXPECT_NEAR(q, 1000, 120);
}

TEST(Random, ScriptedSourceForcesExactValuesThenFallsBack) {
    ScriptedRandom script(3);
    // Integers, floats and vectors wait in separate queues, so only the order within each kind has
    // to match the draws below.
    script.PushInt(1).PushFloat(1.0f).PushFloat(0.0f).PushFloat(0.5f).PushVector({0.0f, -1.0f}).PushVector({3, 4});
    {
        ScopedRandomSource use(script);
        EXPECT_EQ(Random::Range(0, 2), 1);
        EXPECT_EQ(Random::value(), 1.0f);           // "forced 1"
        EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.0f);  // exactly 0
        EXPECT_EQ(Random::Range(0.5f, 3.0f), 0.5f);  // a threshold
        EXPECT_EQ(Random::insideUnitCircle(), Vec2(0.0f, -1.0f));
        // The pushed (3, 4) has length 5 and is normalised to (0.6, 0.8).
        EXPECT_EQ(Random::onUnitCircle(), Vec2(0.6f, 0.8f));
        EXPECT_EQ(script.pendingInts() + script.pendingFloats() + script.pendingVectors(), 0u);
        // Run out: seeded fallback, still inside the ranges.
        const int v = Random::Range(0, 2);
        EXPECT_TRUE(v == 0 || v == 1);
    }
    // The scope put the engine generator back.
    Random::InitState(9);
    const float a = Random::value();
    Random::InitState(9);
    EXPECT_EQ(Random::value(), a);
    // Compares addresses: the current source must be the engine generator itself, not merely one
    // that behaves alike.
    EXPECT_EQ(&Random::source(), &Random::generator());
}

TEST(Random, ScriptedValueOutsideTheDrawThrows) {
    ScriptedRandom script;
    // Declared after the script, so it is destroyed first and the script outlives its use as the
    // source.
    ScopedRandomSource use(script);
    script.PushInt(2);
    EXPECT_THROW(Random::Range(0, 2), std::out_of_range);  // the top is never drawn
    script.PushInt(5);
    EXPECT_THROW(Random::Range(4, 4), std::out_of_range);  // an empty range only returns its low end
    script.PushFloat(6.0f);
    // Reversed float bounds still limit a scripted value to 1..5.
    EXPECT_THROW(Random::Range(5.0f, 1.0f), std::out_of_range);
    script.PushFloat(1.5f);
    EXPECT_THROW(Random::value(), std::out_of_range);
    script.PushVector({1.0f, 1.0f});
    // (1, 1) has squared length 2 and lies outside the disc.
    EXPECT_THROW(Random::insideUnitCircle(), std::out_of_range);
}

TEST(Random, RandomElementPicksByIndexAndThrowsOnEmpty) {
    ScriptedRandom script;
    ScopedRandomSource use(script);
    std::vector<int> items{10, 20, 30};
    // The scripted integer serves as the index: 2 selects the third element.
    script.PushInt(2);
    int& picked = Random::RandomElement(items);
    EXPECT_EQ(picked, 30);
    picked = 31;  // a reference into the list
    EXPECT_EQ(items[2], 31);
    std::array<const char*, 2> names{"a", "b"};
    script.PushInt(0);
    EXPECT_STREQ(Random::RandomElement(names), "a");
    script.PushInt(1);
    EXPECT_EQ(Random::RandomElement(std::span<const int>(items)), 20);
    std::vector<int> empty;
    // Without elements there is no index to draw, and no reference could be returned.
    EXPECT_THROW(Random::RandomElement(empty), std::out_of_range);
}

TEST(DoubleRng, DrawsUniformDoublesBelowOneSeparateFromTheEngineGenerator) {
    DoubleRng a(7), b(7);
    const double expected[] = {0.7005764821796896, 0.27875122947378428, 0.83962746187641979};
    for (double e : expected) EXPECT_EQ(a.NextDouble(), e);
    // b still starts at the first value after a has drawn three, so two instances share no state.
    for (double e : expected) EXPECT_EQ(b.NextDouble(), e);
    double lowest = 1.0, highest = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const double v = a.NextDouble();
        ASSERT_TRUE(v >= 0.0 && v < 1.0) << v;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
    // Its draws leave the engine sequence alone.
    Random::InitState(4);
    const float first = Random::value();
    Random::InitState(4);
    // Drawn between reseeding and the engine's next value; a shared state would shift that value.
    DoubleRng(1).NextDouble();
    EXPECT_EQ(Random::value(), first);
}

TEST(DoubleRng, ScriptedValuesComeFirstAndMustBeBelowOne) {
    DoubleRng rng(3);
    rng.PushScripted(0.0).PushScripted(0.999);
    EXPECT_EQ(rng.NextDouble(), 0.0);
    EXPECT_EQ(rng.NextDouble(), 0.999);
    // Checked when pushed, unlike the scripted source above, which refuses a value when it is
    // drawn.
    EXPECT_THROW(rng.PushScripted(1.0), std::out_of_range);
    EXPECT_THROW(rng.PushScripted(-0.1), std::out_of_range);
    // The refused values were not queued: 1.0 or -0.1 would fail the range check here.
    const double v = rng.NextDouble();
    EXPECT_TRUE(v >= 0.0 && v < 1.0);
}

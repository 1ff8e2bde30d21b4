/*
 * Pins down the geometry of box and circle shapes: point containment, overlap and segment hits.
 * Boxes are given as a centre and two half-axis vectors, so rotation is part of the axes and needs
 * no separate angle. Touching counts as contact throughout, while empty or non-finite shapes match
 * nothing.
 */
#include "engine/physics/ColliderShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::ColliderShape;
using engine::Vec2;

namespace {

// Half axes of 0.5 make a 1 x 1 box, spanning -0.5 to 0.5 around its centre.
ColliderShape UnitBox(Vec2 c = {0, 0}) { return ColliderShape::Box(c, {0.5f, 0}, {0, 0.5f}); }

// A 2 x 1 box turned 45 degrees about its centre.
ColliderShape TurnedBox() {
    // About 0.707, so (h, h) has length 1 and the second axis length 0.5: half of 2 and half of 1.
    const float h = std::sqrt(0.5f);
    return ColliderShape::Box({0, 0}, {h, h}, {-0.5f * h, 0.5f * h});
}

}  // namespace

TEST(ColliderShapeTest, ContainsIsInclusiveOnEdgesAndFollowsRotation) {
    struct Case {
        ColliderShape shape;
        Vec2 p;
        bool inside;
    };
    // For the turned box, (0.6, 0.6) is 0.85 along the long axis and inside its half length of 1.
    // (0.9, 0.9) is 1.27 along it and outside, though the bounds reach 1.06 on both axes.
    const Case cases[] = {
        {UnitBox(), {0.5f, 0.5f}, true},     // corner
        {UnitBox(), {-0.5f, 0.0f}, true},    // edge
        {UnitBox(), {0.5001f, 0.0f}, false},
        {TurnedBox(), {0.9f, 0.9f}, false},  // inside the bounds, outside the turned box
        {TurnedBox(), {0.6f, 0.6f}, true},   // along its long axis
        {TurnedBox(), {-0.6f, 0.6f}, false},
        {ColliderShape::Circle({1, 1}, 1), {2, 1}, true},
        {ColliderShape::Circle({1, 1}, 1), {1.8f, 1.8f}, false},
        {ColliderShape::Circle({1, 1}, 0), {1, 1}, true},  // a point circle holds its centre
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shape.Contains(c.p), c.inside) << "point (" << c.p.x << ", " << c.p.y << ")";
}

TEST(ColliderShapeTest, DegenerateOrNonFiniteShapesHoldAndTouchNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ColliderShape flat = ColliderShape::Box({0, 0}, {0.5f, 0}, {0, 0});  // zero height
    const ColliderShape nanCircle = ColliderShape::Circle({0, 0}, nan);
    const ColliderShape nanBox = ColliderShape::Box({nan, 0}, {0.5f, 0}, {0, 0.5f});
    // Overlap is asked from both sides, because an empty shape must be rejected as the argument as
    // well as the caller.
    for (const ColliderShape* s : {&flat, &nanCircle, &nanBox}) {
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_FALSE(s->Contains({0, 0}));
        EXPECT_FALSE(s->Overlaps(UnitBox()));
        EXPECT_FALSE(UnitBox().Overlaps(*s));
    }
    EXPECT_FALSE(UnitBox().Contains({nan, 0}));
}

TEST(ColliderShapeTest, OverlapsEveryPairingIncludingTouching) {
    struct Case {
        ColliderShape a, b;
        bool overlap;
    };
    // The rounded reach in numbers: from the box corner (0.5, 0.5) to a centre at (0.9, 0.9) is
    // 0.57, more than the radius 0.5, while to (0.8, 0.8) it is 0.42.
    const Case cases[] = {
        {UnitBox(), UnitBox({1, 0}), true},        // touching edges
        {UnitBox(), UnitBox({1.01f, 0}), false},
        {UnitBox(), UnitBox({0.9f, 0.9f}), true},
        // Inside the turned box's bounds, but off its short side.
        {TurnedBox(), ColliderShape::Box({0.9f, -0.9f}, {0.1f, 0}, {0, 0.1f}), false},
        {TurnedBox(), UnitBox({1.5f, 0}), true},  // its corner (1.06, 0.35) pokes in
        {TurnedBox(), UnitBox({1.0f, 0.5f}), true},
        {ColliderShape::Circle({0, 0}, 0.5f), ColliderShape::Circle({1, 0}, 0.5f), true},
        {ColliderShape::Circle({0, 0}, 0.5f), ColliderShape::Circle({1.01f, 0}, 0.5f), false},
        // A circle near a box corner: inside the bounds, outside the rounded reach.
        {UnitBox(), ColliderShape::Circle({0.9f, 0.9f}, 0.5f), false},
        {UnitBox(), ColliderShape::Circle({0.8f, 0.8f}, 0.5f), true},
        {UnitBox(), ColliderShape::Circle({0, 0}, 0.1f), true},  // circle wholly inside
        {ColliderShape::Circle({0, 0}, 3), UnitBox(), true},      // box wholly inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap);
        // Swapping the operands must not change the answer, which also runs each mixed pair as
        // circle against box and box against circle.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap);
    }
}

TEST(ColliderShapeTest, SegmentsMeetTheNearSideAndStartInsideAtZero) {
    float t = -1;
    // The box spans x from 2.5 to 3.5, so the ray enters at 2.5 and a length of 2.4 falls short.
    EXPECT_TRUE(UnitBox({3, 0}).IntersectSegment({0, 0}, {1, 0}, 10, t));
    EXPECT_FLOAT_EQ(t, 2.5f);
    EXPECT_FALSE(UnitBox({3, 0}).IntersectSegment({0, 0}, {1, 0}, 2.4f, t));  // too short
    EXPECT_FALSE(UnitBox({3, 0}).IntersectSegment({0, 0}, {-1, 0}, 10, t));   // behind
    EXPECT_TRUE(UnitBox().IntersectSegment({0.2f, 0}, {1, 0}, 10, t));
    // A start inside the shape gives exactly zero, not the distance to the far side.
    EXPECT_EQ(t, 0.0f);
    EXPECT_TRUE(ColliderShape::Circle({0, 5}, 1).IntersectSegment({0, 0}, {0, 1}, 10, t));
    EXPECT_FLOAT_EQ(t, 4.0f);
    // The ray runs along x = 0 and passes 2 from the centre, beyond the radius of 1.
    EXPECT_FALSE(ColliderShape::Circle({2, 5}, 1).IntersectSegment({0, 0}, {0, 1}, 10, t));
    // An infinite length must still give a finite entry distance.
    EXPECT_TRUE(UnitBox({0, 3}).IntersectSegment({0, 0}, {0, 1}, std::numeric_limits<float>::infinity(), t));
    EXPECT_FLOAT_EQ(t, 2.5f);
}

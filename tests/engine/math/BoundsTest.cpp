/*
 * Checks the axis-aligned box, which is built from a centre and a full size but stores half sizes
 * as extents. Containment, growth and setting by corners must all agree with that.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Bounds, ContainsIsInclusiveOnEveryFaceEvenForAFlatBox) {
    // A pasture-like box with no depth: z extent 0 still holds points at z = 0.
    const Bounds b{Vec3(5.0f, 5.0f, 0.0f), Vec3(10.0f, 10.0f, 0.0f)};
    struct Case {
        Vec3 p;
        bool inside;
    } cases[] = {
        {{0, 0, 0}, true},      {{10, 10, 0}, true},       {{10, 0, 0}, true},   {{5.5f, 5.5f, 0}, true},
        {{5, 5, 0.001f}, false}, {{10.001f, 5, 0}, false}, {{5, -0.001f, 0}, false},
    };
    // The box spans 0 to 10 in x and y. Points on the faces count as inside, and there is no
    // tolerance: 0.001 beyond a face is already outside.
    for (const auto& c : cases) EXPECT_EQ(b.Contains(c.p), c.inside) << ToText(c.p);
}

TEST(Bounds, SizeMinMaxAndEncapsulateAgree) {
    Bounds b{Vec3(1, 2, 3), Vec3(2, 4, 6)};
    EXPECT_EQ(b.extents, Vec3(1, 2, 3));
    EXPECT_EQ(b.size(), Vec3(2, 4, 6));
    EXPECT_EQ(b.min(), Vec3(0, 0, 0));
    EXPECT_EQ(b.max(), Vec3(2, 4, 6));
    b.Encapsulate(Vec3(-2, 1, 8));
    EXPECT_EQ(b.min(), Vec3(-2, 0, 0));
    EXPECT_EQ(b.max(), Vec3(2, 4, 8));
    // This box spans (9, -1, -1) to (11, 1, 1), so it pushes out only max x, min y and min z.
    b.Encapsulate(Bounds(Vec3(10, 0, 0), Vec3(2, 2, 2)));
    EXPECT_EQ(b.max(), Vec3(11, 4, 8));
    EXPECT_EQ(b.min(), Vec3(-2, -1, -1));
    // Replaces the box instead of growing it, so nothing of the earlier corners remains.
    b.SetMinMax(Vec3(0, 0, 0), Vec3(4, 2, 0));
    EXPECT_EQ(b.center, Vec3(2, 1, 0));
    EXPECT_EQ(b.extents, Vec3(2, 1, 0));
}

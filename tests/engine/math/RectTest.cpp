/*
 * Checks the geometry of Rect on fixed numbers: which edge points it contains, and that its
 * corners, centre and size agree however it was built.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Rect, ContainsIncludesTheMinEdgesAndExcludesTheMaxEdges) {
    const Rect r{0.0f, 0.0f, 10.0f, 5.0f};
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{0.0f, 0.0f}, true},      {{9.999f, 4.999f}, true}, {{5.0f, 2.5f}, true},
        {{10.0f, 0.0f}, false},    {{0.0f, 5.0f}, false},    {{10.0f, 5.0f}, false},
        {{-0.001f, 0.0f}, false},  {{0.0f, -0.001f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << ToText(c.p);
    // Two rects sharing an edge never both hold a point on it.
    const Rect right{10.0f, 0.0f, 10.0f, 5.0f};
    EXPECT_FALSE(r.Contains({10.0f, 1.0f}) && right.Contains({10.0f, 1.0f}));
    EXPECT_TRUE(right.Contains({10.0f, 1.0f}));
}

TEST(Rect, CornersCenterAndSizeAgree) {
    // Built from edges rather than a size, so the width is 4 - (-2) = 6 and the height 3 - 1 = 2.
    const Rect r = Rect::MinMaxRect(-2.0f, 1.0f, 4.0f, 3.0f);
    EXPECT_EQ(r, Rect(-2.0f, 1.0f, 6.0f, 2.0f));
    EXPECT_EQ(r.min(), Vec2(-2.0f, 1.0f));
    EXPECT_EQ(r.max(), Vec2(4.0f, 3.0f));
    EXPECT_EQ(r.center(), Vec2(1.0f, 2.0f));
    EXPECT_EQ(r.size(), Vec2(6.0f, 2.0f));
    EXPECT_EQ(r.xMax(), 4.0f);
    EXPECT_EQ(r.yMin(), 1.0f);
    EXPECT_EQ(Rect(Vec2(1, 2), Vec2(3, 4)), Rect(1, 2, 3, 4));
    // With zero width, x = 0 is on the min and the max edge at once, and the excluded edge wins.
    EXPECT_FALSE(Rect(0, 0, 0, 5).Contains({0, 1}));
}

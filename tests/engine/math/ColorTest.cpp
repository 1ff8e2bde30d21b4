/*
 * Covers conversions between float colours, HSV triples and 8-bit colours, plus componentwise
 * arithmetic and interpolation. Float components may lie outside 0 to 1 and are clamped on the way
 * to bytes, while the clamped lerps limit t. Results that carry rounding go through a tolerance
 * helper; the others use plain equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

using namespace engine;

namespace {
::testing::AssertionResult Near(Color a, Color b, float tol = 1e-5f) {
    // A NaN component makes its comparison false, so it counts as a mismatch.
    if (std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
        std::fabs(a.a - b.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ToText(a) << " vs " << ToText(b);
}
}  // namespace

TEST(Color, HsvConversionsRoundTripWithHueInZeroToOne) {
    // For (0.2, 0.4, 0.6) the spread is 0.4, so hue = (4 + (0.2 - 0.4) / 0.4) / 6 = 7/12 and
    // saturation = 0.4 / 0.6 = 2/3.
    struct Case {
        Color c;
        float h, s, v;
    } cases[] = {
        {Color::red(), 0.0f, 1.0f, 1.0f},
        {Color::green(), 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue(), 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
        {Color(0.2f, 0.4f, 0.6f), 7.0f / 12.0f, 2.0f / 3.0f, 0.6f},
        {Color(0.5f, 0.5f, 0.5f), 0.0f, 0.0f, 0.5f},
        {Color::black(), 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // Starting at -1 exposes an output that is never written, since no expected value is
        // negative.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.c, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << ToText(c.c);
        EXPECT_NEAR(s, c.s, 1e-5f) << ToText(c.c);
        EXPECT_NEAR(v, c.v, 1e-5f) << ToText(c.c);
        // HSV carries no alpha, so the way back yields an opaque colour.
        EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), c.c.WithAlpha(1.0f)));
    }
    // Hue wraps: 1 is red again; a grey ignores the hue.
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red()));
    EXPECT_TRUE(Near(Color::HSVToRGB(0.7f, 0.0f, 0.25f), Color(0.25f, 0.25f, 0.25f)));
    EXPECT_TRUE(Near(Color::HSVToRGB(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f), Color::red()));
}

TEST(Color, ArithmeticMultipliesComponentsAndLerpClamps) {
    EXPECT_EQ(Color(0.5f, 1.0f, 0.25f, 1.0f) * Color(0.5f, 0.5f, 1.0f, 0.5f), Color(0.25f, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(1, 1, 1, 1), -1.0f), Color(-1, -1, -1, -1));
    EXPECT_EQ(Color::red().WithAlpha(0.25f), Color(1, 0, 0, 0.25f));
    EXPECT_EQ(ToText(Color(1.0f, 0.5f, 0.0f, 1.0f)), "RGBA(1, 0.5, 0, 1)");
}

TEST(Color32, ConvertsByClampingAndRoundingHalfToEven) {
    EXPECT_EQ(Color32(Color(0.5f, 1.0f, 0.0f, 1.0f)), Color32(128, 255, 0, 255));  // 127.5 -> 128
    // 2 clamps to 255, -1 and NaN become 0, and 0.1 * 255 = 25.5 goes to the even 26.
    EXPECT_EQ(Color32(Color(2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.1f)), Color32(255, 0, 0, 26));
    EXPECT_TRUE(Near(static_cast<Color>(Color32(255, 0, 51, 255)), Color(1.0f, 0.0f, 0.2f, 1.0f)));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 2.0f), Color32(255, 255, 255, 255));
    // Red's midpoint is 127.5, which rounds to the even 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 10, 0, 0), Color32(255, 20, 0, 0), 0.5f), Color32(128, 15, 0, 0));
    EXPECT_EQ(ToText(Color32(1, 2, 3, 4)), "RGBA(1, 2, 3, 4)");
}

/*
 * Converts colours between RGB and hue, saturation and value. Both directions divide the hue
 * circle into the same six sectors, starting at red, with green at 2 and blue at 4.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace engine {

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    if (!std::isfinite(h)) h = 0.0f;  // keeps the sector cast below defined
    // With h = 0.5 and s = v = 1, h6 is 3 and f is 0, so p = 0, q = 1 and case 3 gives cyan (0, 1,
    // 1).
    const float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
    const float sector = std::floor(h6);
    const float f = h6 - sector;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (static_cast<int>(sector)) {  // sector is 0..6 here (6 only when h rounds up to 1)
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        case 5: return {v, p, q, 1.0f};
        default: return {v, p, p, 1.0f};
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    const float hi = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    const float lo = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    const float delta = hi - lo;
    v = hi;
    s = hi > 0.0f ? delta / hi : 0.0f;
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    if (hi == c.r)
        hue = (c.g - c.b) / delta;
    else if (hi == c.g)
        hue = (c.b - c.r) / delta + 2.0f;
    else
        hue = (c.r - c.g) / delta + 4.0f;
    hue /= 6.0f;
    if (hue < 0.0f) hue += 1.0f;
    // A tiny negative hue plus 1 can round to exactly 1, which this brings back to 0.
    if (hue >= 1.0f) hue -= 1.0f;
    h = hue;
}

}  // namespace engine

#pragma once
// A colour as four bytes r, g, b, a.
#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, times 255, rounded half to even (NaN reads 0).
    explicit Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Each channel / 255.
    constexpr explicit operator Color() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }

    // Channel by channel, t clamped to 0..1, rounded half to even.
    static Color32 Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static Color32 LerpUnclamped(Color32 x, Color32 y, float t) {
        return {Mix(x.r, y.r, t), Mix(x.g, y.g, t), Mix(x.b, y.b, t), Mix(x.a, y.a, t)};
    }

    friend constexpr bool operator==(Color32 x, Color32 y) = default;

private:
    static std::uint8_t ToByte(float v) {
        const float c = Mathf::Clamp01(v) * 255.0f;  // NaN passes Clamp01 unchanged
        return c == c ? static_cast<std::uint8_t>(Mathf::RoundHalfEven(c)) : 0;
    }
    static std::uint8_t Mix(std::uint8_t x, std::uint8_t y, float t) {
        const float v = Mathf::RoundHalfEven(static_cast<float>(x) + (static_cast<float>(y) - x) * t);
        return v == v ? static_cast<std::uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f)) : 0;
    }
};

inline std::string ToText(const Color32& c) {
    return "RGBA(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace engine

#include "engine/math/Perlin.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// A fixed shuffle of 0..255 (Fisher-Yates driven by a constant LCG), doubled so that index
// arithmetic needs no wrap.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x7111F01Cu;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kPerm = MakePermutation();

// Dot product of (x, y) with one of eight gradients (four diagonals, four axes).
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// 6t^5 - 15t^4 + 10t^3: flat first and second derivatives at the cell edges.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// floor(v) mod 256 without any float-to-int conversion of a large value; exact for all finite v.
int Cell(float whole) { return static_cast<int>(whole - std::floor(whole / 256.0f) * 256.0f); }

}  // namespace

float Perlin::Noise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float xf = x - fx, yf = y - fy;
    const int xi = Cell(fx), yi = Cell(fy);
    const float u = Fade(xf), v = Fade(yf);
    const int a = kPerm[xi], b = kPerm[xi + 1];
    const int aa = kPerm[a + yi], ab = kPerm[a + yi + 1];
    const int ba = kPerm[b + yi], bb = kPerm[b + yi + 1];
    const float bottom = Mathf::LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1.0f, yf), u);
    const float top = Mathf::LerpUnclamped(Grad(ab, xf, yf - 1.0f), Grad(bb, xf - 1.0f, yf - 1.0f), u);
    const float n = Mathf::LerpUnclamped(bottom, top, v);
    return Mathf::Clamp01((n + 1.0f) * 0.5f);
}

}  // namespace engine

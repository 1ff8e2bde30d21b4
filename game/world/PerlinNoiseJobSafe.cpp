/*
 * Computes smooth 2D noise by hashing the four lattice corners around a point into gradients and
 * blending their contributions along a fade curve.
 */
#include "game/world/PerlinNoiseJobSafe.h"

#include <cmath>
#include <utility>

std::int32_t PerlinNoiseJobSafe::Hash(std::int32_t x, std::int32_t y) {
    std::uint32_t u = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    auto h = static_cast<std::int32_t>(u);
    h ^= h >> 13;
    u = static_cast<std::uint32_t>(h) * 1274126177u;
    h = static_cast<std::int32_t>(u);
    return h ^ (h >> 16);
}

float PerlinNoiseJobSafe::Grad(std::int32_t hash, float x, float y) {
    float u = x, v = y;
    if (hash & 4) std::swap(u, v);
    return ((hash & 1) ? -u : u) + ((hash & 2) ? -v : v);
}

float PerlinNoiseJobSafe::Perlin(engine::Vec2 p) {
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    // The floor comes before the cast because a cast alone cuts toward zero: -0.3 must give cell
    // -1 and fraction 0.7.
    const auto xi = static_cast<std::int32_t>(fx), yi = static_cast<std::int32_t>(fy);
    const float xf = p.x - fx, yf = p.y - fy;
    const float u = Fade(xf), v = Fade(yf);
    const float a = Grad(Hash(xi, yi), xf, yf);
    const float b = Grad(Hash(xi + 1, yi), xf - 1.0f, yf);
    const float c = Grad(Hash(xi, yi + 1), xf, yf - 1.0f);
    const float d = Grad(Hash(xi + 1, yi + 1), xf - 1.0f, yf - 1.0f);
    const float low = a + (b - a) * u;
    const float high = c + (d - c) * u;
    // The blend is signed around zero, so it is halved and shifted: -1 becomes 0 and 1 stays 1.
    return 0.5f * (low + (high - low) * v) + 0.5f;
}

/*
 * Expands a 32-bit seed into four words of state, steps that state to get raw bits, and shapes
 * those bits into integer, float and vector draws. Every draw that takes bits advances the same
 * state, so the order of calls decides what later draws return. The integer and circle draws may
 * take several steps because they reject some candidates and try again.
 */
#include "engine/math/RandomGenerator.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
// k must be 1 to 31: with k = 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void RandomGenerator::Seed(std::uint32_t seed) {
    std::uint64_t sm = seed;
    const std::uint64_t a = SplitMix64(sm), b = SplitMix64(sm);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state is a fixed point
}

std::uint32_t RandomGenerator::NextUInt() {
    const std::uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    // Saved before s_[1] changes below; the xor steps depend on each other's results, so
    // reordering them changes the sequence.
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int a, int b) {
    // An empty range returns here without advancing the state.
    if (b <= a) return a;
    // Subtracting in 64 bits avoids signed overflow: INT_MIN to INT_MAX gives 4294967295, which
    // still fits the unsigned span.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-and-reject: unbiased for every span.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, the number of surplus low values to redraw: for span 6 it is 4,
        // so low values 0 to 3 are rejected.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    // The high half of the product is in 0 to span - 1, so adding a keeps the result below b.
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

float RandomGenerator::value() { return UnitFromBits(NextUInt()); }

float RandomGenerator::Range(float a, float b) { return RangeFromUnit(a, b, value()); }

float RandomGenerator::RangeFromUnit(float a, float b, float t) {
    // Weighted sum rather than a + (b - a) t: exact at both ends and no overflow for wide bounds.
    const float v = a * (1.0f - t) + b * t;
    // Rounding in the sum could step just past a bound; Clamp gets the smaller bound first,
    // whichever order the caller used.
    return a <= b ? Mathf::Clamp(v, a, b) : Mathf::Clamp(v, b, a);
}

Vec2 RandomGenerator::insideUnitCircle() {
    // Rejection from the square keeps the disc uniform and needs no trigonometry.
    for (;;) {
        const Vec2 p{value() * 2.0f - 1.0f, value() * 2.0f - 1.0f};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vec2 RandomGenerator::onUnitCircle() {
    for (;;) {
        const Vec2 p{value() * 2.0f - 1.0f, value() * 2.0f - 1.0f};
        const float sq = p.sqrMagnitude();
        // The lower limit keeps the division away from a zero or tiny length, and dropping the
        // square's corners keeps the angles uniform.
        if (sq <= 1.0f && sq > 1e-4f) return p / std::sqrt(sq);
    }
}

}  // namespace engine

/*
 * Provides exact integer vector arithmetic along with lengths, text output and hashing. The
 * compound assignments do the component work through the intwrap helpers, and the matching binary
 * operators reuse them on their by-value copies. Lengths and distances leave 32-bit arithmetic,
 * going through 64-bit integers and then float. Equality and the hash both use x and y, so the
 * type can be a key in unordered containers.
 */
#pragma once
// Two 32-bit signed integers: a grid cell or a pixel size. Arithmetic wraps on overflow.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Format.h"
#include "engine/math/IntWrap.h"

namespace engine {

struct Vec2i {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Vec2i() = default;
    constexpr Vec2i(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    static constexpr Vec2i zero() { return {0, 0}; }
    static constexpr Vec2i one() { return {1, 1}; }
    static constexpr Vec2i up() { return {0, 1}; }
    static constexpr Vec2i down() { return {0, -1}; }
    static constexpr Vec2i left() { return {-1, 0}; }
    static constexpr Vec2i right() { return {1, 0}; }

    // Checked component access: 0 = x, 1 = y, anything else throws std::out_of_range.
    constexpr std::int32_t operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vec2i index " + std::to_string(i));
    }

    constexpr std::int64_t sqrMagnitude() const { return intwrap::Sq(x) + intwrap::Sq(y); }
    // The conversion to float comes before the root, so squared lengths above 2^24 may be rounded.
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }

    constexpr Vec2i& operator+=(Vec2i o) { return *this = {intwrap::Add(x, o.x), intwrap::Add(y, o.y)}; }
    constexpr Vec2i& operator-=(Vec2i o) { return *this = {intwrap::Sub(x, o.x), intwrap::Sub(y, o.y)}; }
    constexpr Vec2i& operator*=(std::int32_t s) { return *this = {intwrap::Mul(x, s), intwrap::Mul(y, s)}; }

    // a is a copy, so changing it leaves the caller's vector as it was.
    friend constexpr Vec2i operator+(Vec2i a, Vec2i b) { return a += b; }
    friend constexpr Vec2i operator-(Vec2i a, Vec2i b) { return a -= b; }
    friend constexpr Vec2i operator-(Vec2i a) { return {intwrap::Neg(a.x), intwrap::Neg(a.y)}; }
    friend constexpr Vec2i operator*(Vec2i a, std::int32_t s) { return a *= s; }
    friend constexpr Vec2i operator*(std::int32_t s, Vec2i a) { return a *= s; }
    // Component-wise product.
    friend constexpr Vec2i operator*(Vec2i a, Vec2i b) { return {intwrap::Mul(a.x, b.x), intwrap::Mul(a.y, b.y)}; }
    // Integer division toward zero; a zero divisor throws std::domain_error.
    friend constexpr Vec2i operator/(Vec2i a, std::int32_t s) {
        if (s == 0) throw std::domain_error("Vec2i divided by zero");
        // The unary minus goes through intwrap::Neg instead of the built-in division.
        if (s == -1) return -a;  // INT_MIN / -1 would overflow
        // Truncation makes cells on both sides of zero share a result: {-7, 7} / 2 is {-3, 3}, and
        // both -1 / 2 and 1 / 2 are 0.
        return {a.x / s, a.y / s};
    }
    // No silent truncation of a float factor: convert to Vec2 first.
    friend Vec2i operator*(Vec2i, float) = delete;
    // Without the deleted overloads a factor such as 0.5f could convert to the integer 0 and wipe
    // out the vector.
    friend Vec2i operator*(float, Vec2i) = delete;
    friend Vec2i operator*(Vec2i, double) = delete;
    friend Vec2i operator*(double, Vec2i) = delete;
    friend Vec2i operator/(Vec2i, float) = delete;
    friend Vec2i operator/(Vec2i, double) = delete;

    friend constexpr bool operator==(Vec2i a, Vec2i b) = default;

    static constexpr Vec2i Scale(Vec2i a, Vec2i b) { return a * b; }
    // Chosen per component, so the result may equal neither input: Min of {1, 5} and {3, 2} is {1,
    // 2}.
    static constexpr Vec2i Min(Vec2i a, Vec2i b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vec2i Max(Vec2i a, Vec2i b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    static float Distance(Vec2i a, Vec2i b) {
        // Widened before subtracting, unlike operator-, because the gap may not fit 32 bits:
        // 2000000000 and -2000000000 are 4000000000 apart.
        const float dx = static_cast<float>(static_cast<std::int64_t>(a.x) - b.x);
        const float dy = static_cast<float>(static_cast<std::int64_t>(a.y) - b.y);
        return std::sqrt(dx * dx + dy * dy);
    }
};

// Writes the components in decimal, for example (3, -2).
inline std::string ToText(const Vec2i& v) {
    std::string s("(");
    s.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append(")");
    return s;
}

}  // namespace engine

template <>
struct std::hash<engine::Vec2i> {
    std::size_t operator()(const engine::Vec2i& v) const noexcept {
        // Packs x into the high half and y into the low half, so different vectors give different
        // keys. The casts to unsigned 32 bits matter: a negative y would otherwise sign-extend and
        // overwrite x with ones. For {1, -1} the key is 0x00000001FFFFFFFF.
        const std::uint64_t k = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32) |
                                static_cast<std::uint32_t>(v.y);
        // Where size_t has 32 bits, this cast keeps only the low half of the mixed key.
        return static_cast<std::size_t>(engine::intwrap::Mix(k));
    }
};

/*
 * Gives cell arithmetic on whole tiles, with a text form and a hash so cells can be keys in
 * unordered containers. The binary operators for sum, difference and scaling work on copies
 * through the compound ones, which leave overflow to the intwrap helpers. Squared length and
 * distance leave 32 bits before they can grow large, then move to float for the root. Equality and
 * the hash both read x, y and z, and must keep doing so together: equal cells have to give equal
 * hashes.
 */
#pragma once
// Three 32-bit signed integers: a tilemap cell (x, y, layer z). Arithmetic wraps on overflow.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Format.h"
#include "engine/math/IntWrap.h"
#include "engine/math/Vec2i.h"

namespace engine {

struct Vec3i {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr Vec3i() = default;
    constexpr Vec3i(std::int32_t x_, std::int32_t y_, std::int32_t z_ = 0) : x(x_), y(y_), z(z_) {}
    // A 2D cell on layer 0.
    constexpr Vec3i(Vec2i v) : x(v.x), y(v.y), z(0) {}
    // Drops z.
    constexpr explicit operator Vec2i() const { return {x, y}; }
    constexpr Vec2i xy() const { return {x, y}; }

    static constexpr Vec3i zero() { return {0, 0, 0}; }
    static constexpr Vec3i one() { return {1, 1, 1}; }
    // Up is +y and forward is +z, so forward moves one layer and stays on the same x/y cell.
    static constexpr Vec3i up() { return {0, 1, 0}; }
    static constexpr Vec3i down() { return {0, -1, 0}; }
    static constexpr Vec3i left() { return {-1, 0, 0}; }
    static constexpr Vec3i right() { return {1, 0, 0}; }
    static constexpr Vec3i forward() { return {0, 0, 1}; }
    static constexpr Vec3i back() { return {0, 0, -1}; }

    // Checked component access: 0 = x, 1 = y, 2 = z, anything else throws std::out_of_range.
    constexpr std::int32_t operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vec3i index " + std::to_string(i));
    }

    // The sum is 64-bit because one squared component can already exceed 32 bits: 50000 squared is
    // 2500000000.
    constexpr std::int64_t sqrMagnitude() const { return intwrap::Sq(x) + intwrap::Sq(y) + intwrap::Sq(z); }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }

    // The new value is built in full from the old components before it is assigned.
    constexpr Vec3i& operator+=(Vec3i o) {
        return *this = {intwrap::Add(x, o.x), intwrap::Add(y, o.y), intwrap::Add(z, o.z)};
    }
    constexpr Vec3i& operator-=(Vec3i o) {
        return *this = {intwrap::Sub(x, o.x), intwrap::Sub(y, o.y), intwrap::Sub(z, o.z)};
    }
    constexpr Vec3i& operator*=(std::int32_t s) {
        return *this = {intwrap::Mul(x, s), intwrap::Mul(y, s), intwrap::Mul(z, s)};
    }

    friend constexpr Vec3i operator+(Vec3i a, Vec3i b) { return a += b; }
    friend constexpr Vec3i operator-(Vec3i a, Vec3i b) { return a -= b; }
    // Negating the lowest int wraps back to itself, as it has no positive counterpart.
    friend constexpr Vec3i operator-(Vec3i a) { return {intwrap::Neg(a.x), intwrap::Neg(a.y), intwrap::Neg(a.z)}; }
    friend constexpr Vec3i operator*(Vec3i a, std::int32_t s) { return a *= s; }
    friend constexpr Vec3i operator*(std::int32_t s, Vec3i a) { return a *= s; }
    // Component-wise product.
    friend constexpr Vec3i operator*(Vec3i a, Vec3i b) {
        return {intwrap::Mul(a.x, b.x), intwrap::Mul(a.y, b.y), intwrap::Mul(a.z, b.z)};
    }
    // Integer division toward zero; a zero divisor throws std::domain_error.
    friend constexpr Vec3i operator/(Vec3i a, std::int32_t s) {
        if (s == 0) throw std::domain_error("Vec3i divided by zero");
        if (s == -1) return -a;  // INT_MIN / -1 would overflow
        // Truncation makes cells on both sides of 0 share a quotient: -7 / 4 is -1, but -3 / 4 and
        // 3 / 4 are both 0.
        return {a.x / s, a.y / s, a.z / s};
    }
    // No silent truncation of a float factor: convert to Vec3 first.
    friend Vec3i operator*(Vec3i, float) = delete;
    // Without the deleted overloads, v * 1.5f would convert the factor to int and scale by 1.
    friend Vec3i operator*(float, Vec3i) = delete;
    friend Vec3i operator*(Vec3i, double) = delete;
    friend Vec3i operator*(double, Vec3i) = delete;
    friend Vec3i operator/(Vec3i, float) = delete;
    friend Vec3i operator/(Vec3i, double) = delete;

    friend constexpr bool operator==(Vec3i a, Vec3i b) = default;

    static constexpr Vec3i Scale(Vec3i a, Vec3i b) { return a * b; }
    // Picks per axis, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2, 0).
    static constexpr Vec3i Min(Vec3i a, Vec3i b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vec3i Max(Vec3i a, Vec3i b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    static float Distance(Vec3i a, Vec3i b) {
        // Widening comes before the subtraction, so far apart cells do not wrap as they would with
        // operator-.
        const float dx = static_cast<float>(static_cast<std::int64_t>(a.x) - b.x);
        const float dy = static_cast<float>(static_cast<std::int64_t>(a.y) - b.y);
        const float dz = static_cast<float>(static_cast<std::int64_t>(a.z) - b.z);
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
};

inline std::string ToText(const Vec3i& v) {
    std::string s("(");
    s.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append(", ");
    s.append(std::to_string(v.z)).append(")");
    return s;
}

}  // namespace engine

template <>
struct std::hash<engine::Vec3i> {
    std::size_t operator()(const engine::Vec3i& v) const noexcept {
        // Each half goes through uint32 first. A negative y would otherwise sign-extend and
        // overwrite the bits of x.
        std::uint64_t k = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32) |
                          static_cast<std::uint32_t>(v.y);
        // The first Mix keeps y and z from cancelling: without it (0, 1, 1) and (0, 2, 2) would
        // both give 0 here.
        k = engine::intwrap::Mix(k) ^ static_cast<std::uint32_t>(v.z);
        return static_cast<std::size_t>(engine::intwrap::Mix(k));
    }
};

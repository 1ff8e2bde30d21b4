#pragma once
// Two's-complement wrap-around for the integer vector types: an overflowing cell sum wraps
// instead of being undefined behaviour.
#include <cstdint>

namespace engine::intwrap {

constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Neg(std::int32_t a) { return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)); }
// Squares summed in 64 bits, so a long vector's squared length never overflows.
constexpr std::int64_t Sq(std::int32_t a) { return static_cast<std::int64_t>(a) * a; }

// A 64-bit finaliser for hashing cells: every input bit reaches every output bit.
constexpr std::uint64_t Mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDull;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53ull;
    k ^= k >> 33;
    return k;
}

}  // namespace engine::intwrap

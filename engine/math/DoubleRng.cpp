/*
 * Fills four 64-bit state words from a single seed and turns each generator step into a double by
 * scaling its top 53 bits. Scripted values wait in a first-in, first-out queue that is drained
 * before the generator is asked. The state stands still while scripted values are served, and
 * reseeding leaves the queue as it is.
 */
#include "engine/math/DoubleRng.h"

#include <chrono>
#include <random>
#include <stdexcept>

#include "engine/core/Format.h"

namespace engine {

namespace {
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t EntropySeed() {
    // random_device throws when no entropy source can be opened; the clock count then still varies
    // the seed.
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) | device();
    } catch (const std::exception&) {
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}
}  // namespace

DoubleRng::DoubleRng() { Seed(EntropySeed()); }

void DoubleRng::Seed(std::uint64_t seed) {
    std::uint64_t sm = seed;
    // SplitMix64 gives four distinct words even for seed 0; an all-zero state would produce 0
    // forever.
    for (auto& word : s_) word = SplitMix64(sm);
}

// xoshiro256**.
std::uint64_t DoubleRng::NextBits() {
    const std::uint64_t result = Rotl(s_[1] * 5u, 7) * 9u;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

double DoubleRng::NextDouble() {
    if (!scripted_.empty()) {
        const double v = scripted_.front();
        scripted_.pop_front();
        return v;
    }
    return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

DoubleRng& DoubleRng::PushScripted(double v) {
    // Written as a negation so that NaN is rejected too.
    if (!(v >= 0.0 && v < 1.0))
        throw std::out_of_range("DoubleRng: scripted value " + ShortestRoundTrip(v) + " is outside [0, 1)");
    scripted_.push_back(v);
    return *this;
}

}  // namespace engine

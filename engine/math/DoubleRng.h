#pragma once
// A generator of uniform doubles in [0, 1), separate from the engine generator (the music
// picker owns one, so its draws never shift the game's random sequence). Seeded at
// construction; tests script the next values.
#include <cstdint>
#include <deque>

namespace engine {

class DoubleRng {
public:
    // Seeded from the system's entropy.
    DoubleRng();
    explicit DoubleRng(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);
    // Uniform in [0, 1): 53 random bits, so 1 is never returned.
    double NextDouble();
    // The next NextDouble() returns v; a value outside [0, 1) throws std::out_of_range.
    DoubleRng& PushScripted(double v);

private:
    std::uint64_t NextBits();

    std::uint64_t s_[4] = {};
    std::deque<double> scripted_;
};

}  // namespace engine

#pragma once
// The engine's own pseudo-random generator (xoshiro128**, seeded through splitmix): plain
// integer arithmetic only, so a seed gives the same sequence on every platform and compiler.
// The float and vector draws are built from it without any library distribution or libm call.
#include <cstdint>

#include "engine/math/RandomSource.h"

namespace engine {

class RandomGenerator final : public RandomSource {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) { Seed(seed); }

    // Restarts the sequence for this seed.
    void Seed(std::uint32_t seed);
    // Next 32 raw bits.
    std::uint32_t NextUInt();

    // The float draws' mappings, public so that their ends can be checked: 24 of the bits over
    // 2^24 - 1 steps, so 0 and 1 are both exact outcomes; and a unit value onto [a, b] (either
    // order) with unit 0 giving a and unit 1 giving b exactly.
    static float UnitFromBits(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }
    static float RangeFromUnit(float a, float b, float unit);

    int Range(int a, int b) override;
    float Range(float a, float b) override;
    float value() override;
    Vec2 insideUnitCircle() override;
    Vec2 onUnitCircle() override;

private:
    std::uint32_t s_[4] = {};
};

}  // namespace engine

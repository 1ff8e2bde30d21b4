#pragma once
// A random source for tests: the next draws return values given in advance (exactly 0, exactly
// 1, a threshold...), in order per kind of draw; once a kind runs out, draws of that kind come
// from a seeded generator. A scripted value outside the draw's range throws std::out_of_range,
// so a test that scripted the wrong draw fails loudly instead of passing by accident.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/math/RandomGenerator.h"
#include "engine/math/RandomSource.h"
#include "engine/math/Vec2.h"

namespace engine {

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::uint32_t fallbackSeed = 0) : fallback_(fallbackSeed) {}

    // The next Range(int, int) returns v.
    ScriptedRandom& PushInt(int v);
    // The next value() or Range(float, float) returns v.
    ScriptedRandom& PushFloat(float v);
    // The next insideUnitCircle() or onUnitCircle() returns v (onUnitCircle normalises it).
    ScriptedRandom& PushVector(Vec2 v);

    std::size_t pendingInts() const { return ints_.size(); }
    std::size_t pendingFloats() const { return floats_.size(); }
    std::size_t pendingVectors() const { return vectors_.size(); }

    int Range(int a, int b) override;
    float Range(float a, float b) override;
    float value() override;
    Vec2 insideUnitCircle() override;
    Vec2 onUnitCircle() override;

private:
    RandomGenerator fallback_;
    std::deque<int> ints_;
    std::deque<float> floats_;
    std::deque<Vec2> vectors_;
};

}  // namespace engine

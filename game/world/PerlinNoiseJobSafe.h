#pragma once
// 2D gradient noise from an integer hash: it reads no shared state, so the wind jobs can call it
// on any thread. Values lie in about 0..1, exactly 0.5 at whole coordinates.
#include <cstdint>

#include "engine/math/Vec2.h"

class PerlinNoiseJobSafe {
public:
    // Wraps around like 32-bit signed arithmetic: the multiplies run unsigned and each result is
    // read back as signed before its (arithmetic) right shift.
    static std::int32_t Hash(std::int32_t x, std::int32_t y);
    // Bit 2 swaps the two offsets, bit 0 negates the first, bit 1 the second.
    static float Grad(std::int32_t hash, float x, float y);
    static float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
    static float Perlin(engine::Vec2 p);
};

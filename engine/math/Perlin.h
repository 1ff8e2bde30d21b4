#pragma once
// 2D gradient noise over a fixed permutation: the same field on every run and platform,
// continuous, in [0, 1], and exactly 0.5 at every integer point. The field repeats every 256
// units on each axis.
namespace engine {

class Perlin {
public:
    // A non-finite coordinate gives 0.5.
    static float Noise(float x, float y);
};

}  // namespace engine

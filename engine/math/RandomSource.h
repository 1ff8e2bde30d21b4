#pragma once
// Where the engine's random draws come from. The engine generator is one implementation; tests
// install a scripted one (ScriptedRandom) to force exact values such as 0, 1 or a threshold.
#include "engine/math/Vec2.h"

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Integer in [a, b): the top is excluded. Returns a when b <= a.
    virtual int Range(int a, int b) = 0;
    // Float in [min(a, b), max(a, b)], both ends reachable; the bounds may come in either order.
    virtual float Range(float a, float b) = 0;
    // Float in [0, 1], both ends reachable.
    virtual float value() = 0;
    // Uniform over the unit disc (its edge included).
    virtual Vec2 insideUnitCircle() = 0;
    // A unit-length 2D direction, uniform over the angle.
    virtual Vec2 onUnitCircle() = 0;
};

}  // namespace engine

#pragma once
// The clocks of the running world, as the game reads them. Inside OnPhysicsStep, delta() is
// the fixed step and time() that step's clock; elsewhere they are the frame's values.
#include <cstdint>

namespace engine {

class Time {
public:
    static float delta();
    static float fixedDelta();
    // Game seconds since start-up (not reset by a scene reload).
    static float time();
    static double timeAsDouble();
    static float timeScale();
    // Negative values are taken as 0.
    static void SetTimeScale(float scale);
    static float unscaledDelta();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static int frameCount();
};

}  // namespace engine

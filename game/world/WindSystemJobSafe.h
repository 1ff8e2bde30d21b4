#pragma once
// The wind the plant-shake jobs lean plants in: fixed settings and the job-safe noise, so it
// reads nothing that changes and runs on any thread.
#include <numbers>

#include "engine/math/Vec3.h"

class WindSystemJobSafe {
public:
    static constexpr float windStrength = 0.15f;
    static constexpr float noiseMovementSpeed = 0.83f;
    static constexpr float noiseScale = 11.0f;
    static constexpr float windAngle = 0.0f;
    static constexpr float cloudWindAngle = 0.0f;
    static constexpr float gustScale = 6101.0f;
    static constexpr float gustMinRot = 0.17f;
    static constexpr float gustMaxRot = 1.8f;
    static constexpr float baseWindStrength = 0.04f;
    static constexpr float Deg2Rad = std::numbers::pi_v<float> / 180.0f;

    // The lean in degrees of a plant of that size (its lean factor) at p and time.
    static float ThreadSafeGrabWindAtPos(engine::Vec3 p, float time, float plantSize, float deltaTime);
    static float ThreadSafeGetWindRotationAtPosition(engine::Vec3 p, float time, float size);
    // The size's two scales: k = 1 / size within 0.2..1 (1 for a size it cannot divide), and
    // f = 0.5 for a seedling up to 2 for a size of 1 and above.
    static void SizeScales(float size, float& k, float& f);
};

#pragma once
// A decoration that spins about its upright axis or floats up and down, stepped with the physics.
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

class UIEnhancer : public engine::Component {
public:
    bool spin = false;
    // Degrees per second.
    float spinSpeed = 20.0f;
    bool wave = false;
    float waveSpeed = 1.0f;
    float waveHeight = 1.0f;
    engine::Vec3 startPos;

    void OnSceneStart() override;
    void OnPhysicsStep() override;
};

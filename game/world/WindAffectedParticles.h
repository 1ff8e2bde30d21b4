#pragma once
// Pushes the live particles of an emitter by the wind, every frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

class WindAffectedParticles : public engine::Component {
public:
    // The emitter pushed; its own when unset.
    engine::Ref<engine::ParticleEmitter> particleSys;
    // The last push.
    engine::Vec3 windDirection;
    // Live particles, sized to the emitter's maximum count at scene start.
    std::vector<engine::Particle> particles;
    engine::Vec2 scale{-1.6f, 0.15f};

    WindAffectedParticles() = default;
    WindAffectedParticles(const WindAffectedParticles&) = default;

    void OnSceneStart() override;
    void OnFrame() override;
};

/*
 * Copies an emitter's live particles into a buffer, adds the scaled wind to their velocities and
 * writes them back.
 */
#include "game/world/WindAffectedParticles.h"

#include <span>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/world/WindSystem.h"

void WindAffectedParticles::OnSceneStart() {
    if (!particleSys) particleSys = engine::Ref<engine::ParticleEmitter>(object().GetComponent<engine::ParticleEmitter>());
    // A maximum of 0 or less gives an empty buffer; a negative one would otherwise become a huge
    // size.
    if (engine::ParticleEmitter* e = particleSys.Get())
        particles.resize(static_cast<std::size_t>(e->main.maxParticles > 0 ? e->main.maxParticles : 0));
}

void WindAffectedParticles::OnFrame() {
    engine::ParticleEmitter* e = particleSys.Get();
    if (!e) return;
    const int count = e->GetParticles(std::span<engine::Particle>(particles));
    const float t = engine::Time::time();
    for (int i = 0; i < count; ++i) {
        engine::Particle& p = particles[static_cast<std::size_t>(i)];
        const engine::Vec3 wind = WindSystem::GrabWindForMovement(p.position, t, 1.0f, false);
        // Wind (0.5, 0.2) at the default scale pushes by (-0.8, 0.03).
        windDirection = engine::Vec3(wind.x * scale.x, wind.y * scale.y, 0.0f);
        p.velocity = p.velocity + windDirection;
    }
    // Entries from count on may be left from earlier frames, so count goes along.
    if (count > 0) e->SetParticles(std::span<const engine::Particle>(particles), count);
}

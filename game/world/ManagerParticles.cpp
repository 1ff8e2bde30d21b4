// Manager: Falling leaf and petal particles.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"

void Manager::CreateParticle(engine::Vec3 /*pos*/, float /*height*/, float /*velocity*/, engine::Color /*passedInColor*/,
                             engine::SpritePtr /*passedInSprite*/) {}
void Manager::Update_ParticleHandler(float /*timeCurrentTime*/, float /*delta*/) {}

// Built with the growth tick, whose boosts emit through it.
void Manager::EmitParticles(engine::ParticleEmitter* systemToUse, int particleCount, engine::Vec3 position,
                            std::optional<engine::Color> passColMin, std::optional<engine::Color> passColMax) {
    if (!systemToUse) {
        engine::Log::Warning("Using a null particle system.");
        return;
    }
    engine::EmitParams params;
    params.position = systemToUse->transform().InverseTransformPoint(position);
    params.applyShapeToPosition = true;
    if (passColMin && passColMax) {
        systemToUse->main.startColor = engine::ParticleColor(*passColMin, *passColMax);
    } else if (passColMin) {
        params.startColor = *passColMin;
    }
    systemToUse->Emit(params, particleCount);
}

#pragma once
// The cooking pot: a recipe machine that steams while it works.
#include <vector>

#include "engine/core/Ref.h"
#include "game/production/RecipeMachine.h"

namespace engine {
class Animator;
class Light2D;
class ParticleEmitter;
}  // namespace engine

class CookingPot : public RecipeMachine {
public:
    static std::vector<StoredRecipe> allItemsWithRecipesOfThisType;
    static bool recipesBuilt;
    static void ResetStatics();

    std::vector<engine::Ref<engine::ParticleEmitter>> particles;
    engine::Ref<engine::ParticleEmitter> steamParticle;
    // Nothing switches it.
    engine::Ref<engine::Light2D> lightWhileProducing;
    engine::Ref<engine::Animator> anim;

    CookingPot() = default;
    CookingPot(const CookingPot&) = default;

    void OnCreated() override;
    std::vector<StoredRecipe>& SharedRecipes() override { return allItemsWithRecipesOfThisType; }
    bool& SharedRecipesBuilt() override { return recipesBuilt; }
    const MachinePolicy& Policy() const override;

    // Plays one emitter, calling off a pending steam stop.
    void ResumeEmission(engine::ParticleEmitter* emitter);
    void TurnOffSteam();

protected:
    void DisableAllOtherSameUIs() override;
    void StartEffects() override;
    void StopEffects() override;
    void StopSteam() override;
    void SetProducingAnim(bool on) override;
};

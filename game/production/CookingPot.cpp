/*
 * Adds steam, particles and a working animation to the recipe machine by overriding its hooks,
 * with the steam outlasting the other particles by kSteamOffDelay.
 */
#include "game/production/CookingPot.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ParticleEmitter.h"

std::vector<StoredRecipe> CookingPot::allItemsWithRecipesOfThisType;
bool CookingPot::recipesBuilt = false;

// The list and its flag are reset together, because both are static and shared by all pots.
void CookingPot::ResetStatics() {
    allItemsWithRecipesOfThisType.clear();
    recipesBuilt = false;
}

const RecipeMachine::MachinePolicy& CookingPot::Policy() const {
    // Built on the first call, then shared by all pots.
    static const MachinePolicy policy{
        .steamEffects = true,
        .tagRefusedForCarry = true,
        .restoreClearsAll = true,
        .kegHarvest = false,
        .missingProductLog = "Internal Item to produce was Null in Cooking Pot, falling back to whatever the selected one is.",
    };
    return policy;
}

void CookingPot::OnCreated() {
    RecipeMachine::OnCreated();
    // Invoke and CancelInvoke below refer to TurnOffSteam by this name, so the strings must match.
    RegisterOperation("TurnOffSteam", &CookingPot::TurnOffSteam);
}

void CookingPot::DisableAllOtherSameUIs() {
    for (CookingPot* other : scene().FindAll<CookingPot>())
        if (other != this && other->recipeSelectUI) other->recipeSelectUI.Get()->SetActive(false);
}

void CookingPot::ResumeEmission(engine::ParticleEmitter* emitter) {
    if (!emitter) return;
    // A stop still pending from the last batch would otherwise cut off the new steam midway.
    CancelInvoke("TurnOffSteam");
    if (!emitter->object().activeSelf()) emitter->object().SetActive(true);
    emitter->Play();
}

void CookingPot::StartEffects() {
    for (const auto& p : particles) ResumeEmission(p.Get());
    ResumeEmission(steamParticle.Get());
    SetProducingAnim(true);
}

void CookingPot::StopEffects() {
    for (const auto& p : particles)
        if (engine::ParticleEmitter* e = p.Get()) e->Stop(engine::ParticleStopBehavior::StopEmitting);
    StopSteam();
}

void CookingPot::StopSteam() {
    // Dropping the pending call first means that repeated stops restart the delay instead of
    // queueing several.
    CancelInvoke("TurnOffSteam");
    Invoke("TurnOffSteam", kSteamOffDelay);
}

void CookingPot::TurnOffSteam() {
    if (engine::ParticleEmitter* e = steamParticle.Get()) e->Stop(engine::ParticleStopBehavior::StopEmitting);
}

void CookingPot::SetProducingAnim(bool on) {
    if (engine::Animator* a = anim.Get()) a->SetBool("Producing", on);
}

/*
 * Gives the shared recipe machine what is particular to this kind: one recipe list and built flag
 * common to all its instances, a fixed policy, and the closing of the other barrels' recipe
 * panels.
 */
#include "game/production/JuiceBarrel.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

std::vector<StoredRecipe> JuiceBarrel::allItemsWithRecipesOfThisType;
bool JuiceBarrel::recipesBuilt = false;

void JuiceBarrel::ResetStatics() {
    allItemsWithRecipesOfThisType.clear();
    // Reset together with the list, so the flag cannot claim recipes that were just cleared.
    recipesBuilt = false;
}

const RecipeMachine::MachinePolicy& JuiceBarrel::Policy() const {
    static const MachinePolicy policy{
        .steamEffects = false,
        .tagRefusedForCarry = false,
        .restoreClearsAll = false,
        .kegHarvest = true,
        .missingProductLog = "Internal Item to produce was Null in Juice Barrel, falling back to whatever the selected one is.",
    };
    return policy;
}

void JuiceBarrel::DisableAllOtherSameUIs() {
    for (JuiceBarrel* other : scene().FindAll<JuiceBarrel>())
        if (other != this && other->recipeSelectUI) other->recipeSelectUI.Get()->SetActive(false);
}

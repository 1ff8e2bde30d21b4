#pragma once
// The keg: a recipe machine that splatters and bubbles now and then while it works.
#include <vector>

#include "game/production/RecipeMachine.h"

class JuiceBarrel : public RecipeMachine {
public:
    static std::vector<StoredRecipe> allItemsWithRecipesOfThisType;
    static bool recipesBuilt;
    static void ResetStatics();

    JuiceBarrel() = default;
    JuiceBarrel(const JuiceBarrel&) = default;

    std::vector<StoredRecipe>& SharedRecipes() override { return allItemsWithRecipesOfThisType; }
    bool& SharedRecipesBuilt() override { return recipesBuilt; }
    const MachinePolicy& Policy() const override;

protected:
    void DisableAllOtherSameUIs() override;
};

#pragma once
// One recipe of a recipe machine: the product and the recipe inside it. Records of a machine
// class's shared list are compared by identity.
#include "game/shared/Item.h"

struct StoredRecipe {
    const Item* itemHoldingRecipe = nullptr;
    const Item::CraftingRecipe* recipeRef = nullptr;
};

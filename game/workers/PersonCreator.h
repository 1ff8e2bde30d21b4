#pragma once
// The worker creator building. So far only what the player's click and poke and its removal call;
// making workers comes with the creator.
#include "engine/core/Component.h"

class PersonCreator : public engine::Component {
public:
    // Its panels open below the building.
    bool invertUI = false;

    PersonCreator() = default;
    PersonCreator(const PersonCreator&) = default;

    // The player clicked the creator.
    virtual void HoverCheck();
    // Whether the panels go below the building.
    virtual bool CheckUIPositioning();
    // Drops the delivered materials back on the farm (the creator is being removed).
    virtual void EjectAllMaterials();
    // New items may be unlocked: the offered recipes are looked over again. Built with the creator.
    virtual void CheckAvailableRecipes();
};

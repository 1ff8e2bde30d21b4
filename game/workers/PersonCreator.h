#pragma once
// The worker creator building. So far only what the player's click and poke call; the worker
// creator fills in the rest.
#include "engine/core/Component.h"

class PersonCreator : public engine::Component {
public:
    // Its panels open below the building.
    bool invertUI = false;

    // The player clicked the creator.
    virtual void HoverCheck();
    // Whether the panels go below the building.
    virtual bool CheckUIPositioning();
};

#pragma once
// The cooking pot. So far only what the player's click calls; the recipe machines fill in the rest.
#include "engine/core/Component.h"

class CookingPot : public engine::Component {
public:
    // The player clicked the building: its panel opens or closes.
    virtual void EnableUI();
};

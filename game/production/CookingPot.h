#pragma once
// The cooking pot. So far only what a collecting worker and the player's click call; the recipe
// machines fill in the rest.
#include "engine/core/Component.h"

class CookingPot : public engine::Component {
public:
    // A worker empties it of its finished goods.
    virtual void Harvest();
    // The player clicked the building: its panel opens or closes.
    virtual void EnableUI();
};

#pragma once
// The cooking pot. So far only what a collecting worker and the player's click call; the recipe
// machines fill in the rest.
#include <vector>

#include "engine/core/Component.h"
#include "game/workers/ItemHeld.h"

class CookingPot : public engine::Component {
public:
    // A finished unit waits to be collected (the worker brain lists the pot by it).
    bool filled = false;

    // A worker delivers the requested ingredients.
    virtual void AddedTheItemToTheBuilding(const std::vector<ItemHeld>& itemList);
    // A worker empties it of its finished goods.
    virtual void Harvest();
    // The player clicked the building: its panel opens or closes.
    virtual void EnableUI();
};

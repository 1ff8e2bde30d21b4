#pragma once
// The worker creator building. So far only what the player's click and poke and its removal call;
// making workers comes with the creator.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/farm/Manager.h"
#include "game/workers/ItemHeld.h"

struct Item;

class PersonCreator : public engine::Component {
public:
    // Its panels open below the building.
    bool invertUI = false;
    // The gear item every worker type needs (scene value).
    const Item* gearItemRef = nullptr;
    // A worker type is locked in and its materials are asked for.
    bool lockedIn = false;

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
    // A worker delivers materials.
    virtual void AddMaterial(const std::vector<ItemHeld>& itemList);
    // Refreshes the text of what is still missing from storage (no stack: looked up by itself).
    virtual void CheckForMissing(std::shared_ptr<Manager::InventoryItem> gear,
                                 std::shared_ptr<Manager::InventoryItem> rightItem);
};

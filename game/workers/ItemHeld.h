#pragma once
// One item in a worker's hands, or one unit in a list handed to the inventory or to a building.
// Workers name it LittleGuy::ItemHeld.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

struct Item;

struct ItemHeld {
    // Compared by its Id.
    const Item* item = nullptr;
    // The item's object while it is carried; none in lists that only name an item.
    engine::Ref<engine::SceneObject> obRef;
};

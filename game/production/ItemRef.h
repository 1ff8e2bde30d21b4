#pragma once
// The component on every world item object: the item the object stands for.
#include "engine/core/Component.h"

struct Item;

class ItemRef : public engine::Component {
public:
    const Item* itemRef = nullptr;
};

#pragma once
// The cooking pot. So far only what a collecting worker calls; the recipe machines fill in the rest.
#include "engine/core/Component.h"

class CookingPot : public engine::Component {
public:
    // A worker empties the pot of its finished goods.
    virtual void Harvest();
};

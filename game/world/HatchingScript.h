#pragma once
// An egg brought by the courier. So far only what the player's placing calls; the animals fill
// in the rest.
#include "engine/core/Component.h"

class HatchingScript : public engine::Component {
public:
    // The egg is put down: its hatching starts.
    virtual void PlaceEgg();
};

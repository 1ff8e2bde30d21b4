#pragma once
// The fish trap. So far only what a collecting worker calls; the fish trap fills in the rest.
#include "engine/core/Component.h"

class FishTrap : public engine::Component {
public:
    // A fish waits to be collected (the worker brain lists the trap by it).
    bool filled = false;

    // A worker empties the trap of its catch.
    virtual void HarvestTrap();
};

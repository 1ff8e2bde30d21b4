#pragma once
// The keg. So far only what a collecting worker calls; the recipe machines fill in the rest.
#include "engine/core/Component.h"

class JuiceBarrel : public engine::Component {
public:
    // A worker empties the keg of its finished goods.
    virtual void Harvest();
};

#pragma once
// A farm animal. So far only what a collecting worker calls; the animals fill in the rest.
#include "engine/core/Component.h"

class Animal : public engine::Component {
public:
    // A worker collects what the animal produced.
    virtual void Harvest();
};

#pragma once
// A farm animal. So far only what a collecting worker and the player's grab and drop call; the
// animals fill in the rest.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

class Animal : public engine::Component {
public:
    // The animal's picture: on the "Hovering" layer while carried.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    // The animal has produce (the worker brain lists it by it).
    bool readyToHarvest = false;

    // A worker collects what the animal produced.
    virtual void Harvest();
    // Toggles the held state: lifted by the player, or put down again.
    virtual void Pickup();
};

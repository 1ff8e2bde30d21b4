#pragma once
// An animal's home (a coop). So far only what the player's grab and drop call; the animals fill
// in the rest.
#include "engine/core/Component.h"

class Animal;

class AnimalHome : public engine::Component {
public:
    // The pointer holds an animal over it (a coop shows itself open).
    bool hovered = false;

    bool Hovered() const { return hovered; }
    virtual void Hovered(bool value);
    // A coop with a free slot takes the animal in.
    virtual void InteractWithHome(Animal* creature);
};

#pragma once
// The component on every placed building object. Minimal for now: its record and the placed
// flag the start-up sets on the storage. Building placement fills in the rest.
#include "engine/core/Component.h"

struct BuildingData;

class BuildingRef : public engine::Component {
public:
    const BuildingData* dataRef = nullptr;
    bool isPlaced = false;

    // ---- the pointer's; building placement fills them
    // Chosen in build mode for moving.
    bool isSelectedForMove = false;
    // The squash bounce of a poke.
    virtual void Interact();
};

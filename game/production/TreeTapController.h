#pragma once
// The tree tap on a tree. Minimal for now: whether it waits for its tree to grow and what it
// produces. The tap's filling and collection come with the production buildings.
#include "engine/core/Component.h"

struct Item;

class TreeTapController : public engine::Component {
public:
    // The tap's tree has not fully grown yet, so the tap does not fill.
    bool waitingForTreeToGrow = false;
    // What the tap fills with: its tree's sap.
    const Item* produceItem = nullptr;
    // The tap is full (the worker brain lists it by it).
    bool filled = false;

    // Called when the tap is placed on a growing tree (true), when its tree becomes full grown
    // (false) and by the load. fromStart has no effect.
    virtual void SetWaitingForTree(bool waiting, bool fromStart);
    // Empties the tap, dropping its product (a collecting worker, or the tap taken off a felled
    // tree). Built with the tree tap.
    virtual void HarvestTap();
    virtual void SetProduceItem(const Item* item);
};

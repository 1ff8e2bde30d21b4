#pragma once
// The compost heap. So far only what its removal calls; its batches come with the compost heap.
#include <vector>

#include "engine/core/Component.h"
#include "game/workers/ItemHeld.h"

class CompostHeap : public engine::Component {
public:
    CompostHeap() = default;
    CompostHeap(const CompostHeap&) = default;
    // Drops what it holds back on the farm (the heap is being removed). Built with the heap.
    virtual void EjectMaterials();
    // A worker delivers the requested organics. Built with the heap.
    virtual void AddMaterial(const std::vector<ItemHeld>& itemList);
};

#pragma once
// The beehive radius overlay: the outline of the cells a hive reaches. So far only what the
// pointer calls; the overlay fills in the rest.
#include "engine/core/Component.h"
#include "engine/math/Vec3i.h"

class HoneyPercentDisplayer : public engine::Component {
public:
    // Outlines the cells within radius of center; activeMover: a hive being placed or moved;
    // hovered: the pointer rests on a placed hive.
    virtual void CheckOnTiles(engine::Vec3i center, bool activeMover, int radius, bool hovered);
};

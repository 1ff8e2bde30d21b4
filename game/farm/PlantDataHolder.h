#pragma once
// The component on every crop, tree and weed object: it ties the object to its cell record.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/farm/Manager.h"

class PlantDataHolder : public engine::Component {
public:
    // A hand shake is running, so the wind sway leaves the object alone.
    bool shaking = false;
    // The object is the cell's weed, not its crop.
    bool isWeed = false;
    engine::Ref<engine::Transform> transRef;
    // The cell the plant stands on (shared with the grid).
    std::shared_ptr<Manager::FarmTileData> dataRef;
};

#pragma once
// The seed-planting drone. So far only whether it has scanned the cells around it; its planting
// comes with the drone.
#include "engine/core/Component.h"

class AutoSeeder : public engine::Component {
public:
    // A drone that moves scans again.
    bool scanned = false;
};

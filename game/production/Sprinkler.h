#pragma once
// The sprinkler. So far the cells it waters and whether it has found them; its watering comes
// with the production buildings.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec2i.h"

class Sprinkler : public engine::Component {
public:
    // The cells in reach, marked isSprinkled while it stands.
    std::vector<engine::Vec2i> indexPos;
    // indexPos has been found for where it stands; a sprinkler that moves scans again.
    bool scanned = false;
};

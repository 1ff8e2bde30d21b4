#pragma once
// Sends a crow to a random spot of the farm every crowSpawnRate seconds; a crow that leaves may
// drop one of the seeds for the workers to carry off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/RandomSource.h"
#include "engine/math/Vec3.h"

struct Item;
class Crow;

class CrowHandler : public engine::Component {
public:
    float crowSpawnRate = 90.0f;
    float timer = 0.0f;
    engine::Template prefabCrow;
    // The seeds a leaving crow may drop (as pooled items); never empty.
    std::vector<const Item*> seedObjectsPossibleToLeave;
    // The seed roll's draw; the game's generator when unset (a test may inject its own).
    engine::RandomSource* seedDraw = nullptr;

    CrowHandler() = default;
    CrowHandler(const CrowHandler&) = default;

    void OnFrame() override;

    // A crow flying in from above, to a random cell 2 to 4 cells from (0, 0).
    Crow* SpawnCrow();
    // While the farm runs, with chance 0.6: a seed waiting for the workers at the point.
    void LeaveASeed(engine::Vec3 positionToLeave);
};

#pragma once
// An egg brought by the courier: once bought and put down it hatches after its time, with a
// burst, into the animal it carries, which then asks the player for a name.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

class HatchingScript : public engine::Component {
public:
    float hatchTime = 1.0f;
    engine::Template obToSpawn;
    float timer = 0.0f;
    // Set up by a purchase.
    bool spawned = false;
    // Put down by the player.
    bool placed = false;
    std::vector<int> particleNumbers{3, 5, 7};

    HatchingScript() = default;
    HatchingScript(const HatchingScript&) = default;

    // Set up by a purchase: the hatch time and the animal; shown above the courier.
    void SetStart(float hatch, const engine::Template& prefab);
    // The egg is put down: its hatching starts.
    virtual void PlaceEgg();
    void OnFrame() override;
};

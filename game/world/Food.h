#pragma once
// Bug food on a dirt cell: spins while it has bugs, and goes once its meals are eaten.
#include "engine/core/Component.h"

class Food : public engine::Component {
public:
    // The object spins.
    bool bugs = true;
    // Meals left.
    int foodValue = 3;
    // The spin's phase, in seconds of game time.
    float startTime = 0.0f;

    Food() = default;
    Food(const Food&) = default;

    void OnSceneStart() override;
    void OnFrame() override;
};

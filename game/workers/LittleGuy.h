#pragma once
// A worker. Minimal for now: what the farm's start-up and late frame read and write. The
// worker record fills in the rest.
#include <string>

#include "engine/core/Component.h"
#include "game/shared/GuyType.h"
#include "game/workers/ItemHeld.h"

class LittleGuy : public engine::Component {
public:
    // One carried item, or one unit handed over.
    using ItemHeld = ::ItemHeld;

    std::string playerSetName;
    GuyType type = GuyType::Undefined;
    // The worker's floating name label is shown.
    bool highlighted = false;

    // A random default name.
    static std::string GetRandomName();
    // Rewrites the worker's action text (after a task change or a change of language).
    void SetCurrentTask();
};

#pragma once
// A world object the player can click: a click invokes its event, wired by the scene.
#include "engine/core/Component.h"
#include "engine/ui/Event.h"

class InteractHolder : public engine::Component {
public:
    engine::Event<> interactEvent;
};

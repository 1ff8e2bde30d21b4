#pragma once
// A building's door: shown open while a worker stands in its trigger, closed on the first
// physics step without one. Works whichever comes first in a step, the contacts or the step.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

class DoorFunctionality : public engine::Component {
public:
    // A worker touched the trigger since the last physics step.
    bool open = false;
    engine::Ref<engine::SpriteRenderer> spriteRend;
    // [0] closed, [1] open.
    std::vector<engine::SpritePtr> doorSprites;

    DoorFunctionality() = default;
    DoorFunctionality(const DoorFunctionality&) = default;

    void OnContactStay(engine::Collider& other) override;
    void OnPhysicsStep() override;

private:
    // Without both pictures the door never opens.
    bool Usable() const;
};

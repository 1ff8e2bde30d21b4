#pragma once
// The worker creator's object beyond what every building has: its creator component with the
// kinds it makes, the gear it needs and the worker template it makes them from; the claw and its
// head behind a sprite mask; the steam; and its world panel (the kind picker with its arrows,
// stats and lock-in button, the two material sides with their fills and check marks, the
// missing-item text, the eject button and the two first-use hints).
namespace engine {
class SceneObject;
}

// The creator's Id of the gear item.
inline constexpr const char* kGearItemId = "gear";

// Builds the creator onto a building object that has its sprite renderer.
void BuildPersonCreator(engine::SceneObject& root);

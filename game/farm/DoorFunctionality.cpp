/*
 * Contacts raise a flag, and the physics step turns it into a picture and lowers it again.
 */
#include "game/farm/DoorFunctionality.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr std::string_view kWorkerTag = "Guy";
}

bool DoorFunctionality::Usable() const { return spriteRend && doorSprites.size() >= 2; }

void DoorFunctionality::OnContactStay(engine::Collider& other) {
    if (Usable() && other.object().CompareTag(kWorkerTag)) open = true;
}

void DoorFunctionality::OnPhysicsStep() {
    if (!Usable()) return;
    engine::SpriteRenderer& rend = *spriteRend;
    const engine::SpritePtr& wanted = doorSprites[open ? 1 : 0];
    if (rend.sprite() != wanted) rend.SetSprite(wanted);
    // A worker still inside must raise it again before the next step.
    open = false;
}

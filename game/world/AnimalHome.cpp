/*
 * Keeps a coop's list of animals and swaps its picture on hover; the list and the animal's homeRef
 * are set together.
 */
#include "game/world/AnimalHome.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Animal.h"

void AnimalHome::OnSceneStart() {
    if (!spriteRenderer) spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
}

void AnimalHome::Hovered(bool value) {
    hovered = value;
    if (!coop) return;
    engine::SpriteRenderer* r = spriteRenderer.Get();
    if (!r) return;
    const engine::SpritePtr& sprite = value ? openedSprite : closedSprite;
    // Without a sprite for the new state, the current picture stays.
    if (sprite) r->SetSprite(sprite);
}

void AnimalHome::InteractWithHome(Animal* creature) {
    // Compared as signed numbers, so an animalSlots of 0 or less refuses each animal.
    if (!creature || !coop || static_cast<int>(animals.size()) >= animalSlots) return;
    animals.emplace_back(*creature);
    creature->homeRef = engine::Ref<AnimalHome>(this);
}

#pragma once
// An animal's home (a coop): takes animals in up to its slots, and shows itself open while the
// pointer holds an animal over it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

class Animal;

class AnimalHome : public engine::Component {
public:
    // The pointer holds an animal over it.
    bool hovered = false;
    bool coop = true;
    engine::SpritePtr closedSprite;
    engine::SpritePtr openedSprite;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    int animalSlots = 4;
    std::vector<engine::Ref<Animal>> animals;

    AnimalHome() = default;
    AnimalHome(const AnimalHome&) = default;

    void OnSceneStart() override;
    bool Hovered() const { return hovered; }
    virtual void Hovered(bool value);
    // A coop with a free slot takes the animal in.
    virtual void InteractWithHome(Animal* creature);
};

// Manager: animals at run time (their food, their pastures).
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/farm/Manager.h"
#include "game/farm/Pasture.h"
#include "game/world/Animal.h"
#include "game/world/Food.h"


// Feeds animals and keeps track of which pasture holds them. A request from an animal without a
// pasture is met from the live bugs in spawnedBugs; when that gives nothing, or the animal has a
// pasture, animalRequestingFood is raised, and Update_AnimalBugFoodSpawning waits for that flag
// before it places bugs.
bool Manager::RequestAnimalFood(bool hasPasture, Food*& food) {
    food = nullptr;
    if (!hasPasture) {
        // Only live food: an entry destroyed since it was placed is no meal.
        std::erase_if(spawnedBugs, [](const engine::Ref<Food>& f) { return !f || f->object().IsPendingDestroy(); });
        if (!spawnedBugs.empty()) {
            food = engine::Random::RandomElement(spawnedBugs).Get();
            return true;
        }
    }
    animalRequestingFood = true;
    return false;
}

// The first pasture in the list that contains the point wins, so order decides where bounds
// overlap.
void Manager::CheckIfInPasture(Animal* animal, engine::Vec2 animalPos) {
    if (!animal) return;
    Pasture* found = nullptr;
    for (const engine::Ref<Pasture>& p : pastures) {
        if (p && p->pastureBounds.Contains(engine::Vec3(animalPos.x, animalPos.y, 0.0f))) {
            found = p.Get();
            break;
        }
    }
    Pasture* old = animal->pastureRef.Get();
    // Two nulls don't return here: an animal outside, or whose pasture is gone, still gets
    // hasPasture cleared below.
    if (found && found == old) return;
    if (old) {
        std::erase_if(old->currentAnimals,
                      [animal](const engine::Ref<engine::Transform>& t) { return t.Get() == &animal->transform(); });
    }
    if (!found) {
        animal->pastureRef.Reset();
        animal->hasPasture = false;
        return;
    }
    found->currentAnimals.emplace_back(animal->transform());
    animal->pastureRef = engine::Ref<Pasture>(found);
    animal->hasPasture = true;
}

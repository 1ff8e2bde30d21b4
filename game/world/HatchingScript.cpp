/*
 * Counts an egg's time and replaces the egg with its animal. SetStart has to come first and
 * PlaceEgg after it, since SetStart clears placed and OnFrame does nothing until both flags are
 * set. When timer reaches hatchTime the animal is made at the egg's position and handed to the
 * Manager for naming, and the egg is destroyed.
 */
#include "game/world/HatchingScript.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shared/AnimalData.h"
#include "game/farm/Manager.h"
#include "game/world/Animal.h"

namespace {
constexpr const char* kHoveringLayer = "Hovering";
}  // namespace

void HatchingScript::SetStart(float hatch, const engine::Template& prefab) {
    hatchTime = hatch;
    obToSpawn = prefab;
    spawned = true;
    placed = false;
    if (engine::SpriteRenderer* r = object().GetComponent<engine::SpriteRenderer>()) {
        r->SetSortingLayerName(kHoveringLayer);
        r->SetSortingOrder(1);
    }
}

void HatchingScript::PlaceEgg() { placed = true; }

void HatchingScript::OnFrame() {
    if (!spawned || !placed) return;
    timer += engine::Time::delta();
    if (timer < hatchTime) return;
    // Reset before the attempt, so a failed one waits a full hatchTime before the next: with 10 s,
    // tries come at about 10 s, 20 s and so on.
    timer = 0.0f;
    Manager* m = Manager::Find();
    const engine::Vec3 at = transform().position();
    if (m && !particleNumbers.empty())
        m->EmitParticles(m->particle_AnimalGrowUp.Get(), engine::Random::RandomElement(particleNumbers), at, std::nullopt,
                         std::nullopt);
    if (!obToSpawn.IsValid()) {
        engine::Log::Error("Cant Find Animal Script on the Spawned Animal");
        return;
    }
    engine::SceneObject& spawnedOb = scene().Instantiate(obToSpawn, at, engine::Quaternion::identity());
    Animal* animal = spawnedOb.GetComponent<Animal>();
    // The script may sit on a child of the template rather than on its root.
    if (!animal) animal = spawnedOb.GetComponentInChildren<Animal>(true);
    if (!animal) {
        engine::Log::Error("Cant Find Animal Script on the Spawned Animal");
        // No orphan per retry: the object goes, the egg tries again later.
        scene().Destroy(spawnedOb);
        return;
    }
    // Filled in before the pop-up is requested, because its title takes the species from data.
    if (!animal->data) animal->data = AnimalData::ForTemplate(obToSpawn.name());
    if (m) m->RequestAnimalNamePopup(animal);
    scene().Destroy(object());
}

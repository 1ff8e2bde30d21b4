#pragma once
// The component on every object building: where it stands, its record, whether it is placed,
// working or chosen for moving, and its bounce and breathing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec3.h"

namespace engine {
class SpriteRenderer;
}
struct BuildingData;
class Manager;

class BuildingRef : public engine::Component {
public:
    // Bounce speed per second is growSpeed times this.
    static constexpr float kBounceRate = 3.75f;
    static constexpr float kBounceStep = 0.02f;
    // The bounce stretches the height by up to this, the breathing both axes.
    static constexpr float kSquash = 0.1f;

    // Where the building stands; updated when it is moved.
    engine::Vec3 currentPos;
    bool isSelectedForMove = false;
    // Set by Manager::CreateBuilding; nothing animates before it.
    bool isPlaced = false;
    // A bounce runs.
    bool isInteracted = false;
    // The building works (it breathes); production buildings clear it when they finish.
    bool isProducing = false;
    float productionStartTime = 0.0f;
    const BuildingData* dataRef = nullptr;
    // The scale was set back to 1 after breathing.
    bool reset = false;
    float growSpeed = 3.0f;
    // Bounce progress, 0..1.
    float interactValue = 0.0f;
    // The bounce is on its way down.
    bool shrinking = false;
    engine::RoutineHandle interactRoutine;
    engine::Ref<Manager> manager;
    engine::Ref<engine::SpriteRenderer> render;

    BuildingRef() = default;
    BuildingRef(const BuildingRef&) = default;

    void OnCreated() override;
    void OnPhysicsStep() override;

    // Work begins now (game time): the building breathes.
    void StartProduction();
    // The poke's squash bounce; nothing while producing, restarted from the bottom while one runs.
    virtual void Interact();
    // Callable by name.
    void ResetInteract();
    // The renderer of the building, found on first use (nullptr when it has none).
    engine::SpriteRenderer* Render();

private:
    engine::Routine InteractRoutine();
};

/*
 * Two animations write the building's local scale: the bounce from a routine started by Interact,
 * the breathing from the physics step while isProducing is set. isInteracted keeps the step from
 * resetting the scale during a bounce. The step also moves the shared move panel onto a building
 * chosen for moving.
 */
#include "game/farm/BuildingRef.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/Manager.h"

using engine::Vec3;

void BuildingRef::OnCreated() {
    currentPos = transform().position();
    RegisterOperation("ResetInteract", &BuildingRef::ResetInteract);
}

engine::SpriteRenderer* BuildingRef::Render() {
    if (!render) render = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
    return render.Get();
}

void BuildingRef::StartProduction() {
    productionStartTime = engine::Time::time();
    isProducing = true;
}

void BuildingRef::Interact() {
    if (isProducing) return;
    if (interactRoutine.IsRunning()) {
        // The running routine reads these two fields after each wait, so changing them restarts
        // the bounce without a second routine.
        shrinking = false;
        interactValue = 0.0f;
        return;
    }
    isInteracted = true;
    interactRoutine = StartRoutine(InteractRoutine());
}

void BuildingRef::ResetInteract() {
    shrinking = false;
    interactValue = 0.0f;
}

engine::Routine BuildingRef::InteractRoutine() {
    shrinking = false;
    // With growSpeed 3 this is 3 * 3.75 * 0.02 = 0.225: the fifth step reaches 1.125, passes 1 and
    // turns the bounce around, at a height of 1.1125.
    const float step = growSpeed * kBounceRate * kBounceStep;
    for (;;) {
        co_await engine::Wait(kBounceStep);
        if (!shrinking) {
            interactValue += step;
            if (interactValue >= 1.0f) shrinking = true;
        } else {
            interactValue -= step;
            if (interactValue <= 0.0f) break;
        }
        transform().SetLocalScale(Vec3(1.0f, 1.0f + kSquash * interactValue, 1.0f));
    }
    interactValue = 0.0f;
    transform().SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
    isInteracted = false;
    interactRoutine = engine::RoutineHandle();
}

void BuildingRef::OnPhysicsStep() {
    if (!isPlaced) return;
    if (isSelectedForMove) {
        if (!manager) manager = engine::Ref<Manager>(Manager::Find());
        if (Manager* m = manager.Get()) {
            if (m->buildMoveUI_Target != this) m->buildMoveUI_Target = engine::Ref<BuildingRef>(this);
            if (engine::Transform* ui = m->buildMoveUI_Transform.Get()) ui->SetPosition(transform().position());
            if (engine::SceneObject* ob = m->buildMoveUI_Ob.Get()) ob->SetActive(true);
        }
    }
    if (isProducing) {
        // At t = 0 the width is 1 and the height 1.1; sine against cosine makes one axis swell as
        // the other sinks.
        const float t = (engine::Time::time() - productionStartTime) * growSpeed;
        transform().SetLocalScale(Vec3(1.0f + kSquash * std::sin(t), 1.0f + kSquash * std::cos(t), 1.0f));
        // Lets the first idle step after production restore the scale, once.
        reset = false;
    } else if (!isInteracted && !reset) {
        transform().SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
        reset = true;
    }
}

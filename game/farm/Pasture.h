#pragma once
// A pasture: a fenced-off rectangle of the farm, drawn as an outline that fades a second after it
// is made, in which animals wander. Its size says how many animals it is meant for. Pastures live
// as long as the scene; a load does not bring them back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vec2i.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

class Pasture : public engine::Component {
public:
    int idealAnimalAmount = 2;
    engine::Vec2i topLeft;
    engine::Vec2i topRight;
    engine::Vec2i bottomLeft;
    engine::Vec2i bottomRight;
    // Whole cells from the lower corner to the upper one, at depth 0.
    engine::Bounds pastureBounds;
    engine::Ref<engine::LineRenderer> pastureOutline;
    // The animals inside (kept by the animals).
    std::vector<engine::Ref<engine::Transform>> currentAnimals;
    // The outline should show (nothing in play sets it yet).
    bool hovered = false;
    // Seconds between two fader steps.
    float repeatRate = 0.04f;
    bool startedFader = false;
    // Seconds the outline stays fully shown, and what is left of them.
    float baseDelayTime = 1.0f;
    float delayTime = 0.0f;

    Pasture() = default;
    Pasture(const Pasture&) = default;

    void OnCreated() override;
    // Starts the fader once: a step now, then one every repeatRate seconds ("LineFader").
    void StartFaderRoutine();
    // One step: a hovered outline shows and waits anew; otherwise it waits, then fades out.
    void LineFader();
};

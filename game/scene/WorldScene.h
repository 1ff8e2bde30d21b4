#pragma once
// The living world of the farm scene: the day and night cycle with its global light, the
// fireflies and the lamps, the weather's rain and fog, and the wind in the plants.
#include <memory>
#include <string_view>

#include "engine/math/Vec3.h"

namespace engine {
class AnimationClip;
class Scene;
class SceneObject;
}  // namespace engine
class Manager;

// The day and night object (its animator, cycle clip, global light and firefly template).
void BuildDayNight(engine::Scene& scene);
// The rain on the camera, the fog overlay and the wind scheduler.
void BuildWeatherAndWind(engine::Scene& scene, Manager& m);
// A lamp on a building: a LightController whose first child carries its light, dark until night.
void AddLamp(engine::SceneObject& holder, float intensity, float outerRadius, engine::Vec3 at);
// The storage's lantern: a hung lantern picture with a lamp.
void AddLantern(engine::SceneObject& building);

// Twelve minutes from morning, a third of them night, at 12 frames a second.
std::shared_ptr<const engine::AnimationClip> DayNightClip();
// A cycle the lamps can count on: a frame rate above 0 and both events. Throws
// std::runtime_error naming the object otherwise.
void CheckDayNightClip(const engine::AnimationClip& clip, std::string_view object);
// A firefly or a LightController must carry its light. Throws std::runtime_error naming the object.
void CheckHasLight(const engine::SceneObject& ob, bool firstChild);

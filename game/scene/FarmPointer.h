#pragma once
// The farm scene's pointer pieces: the highlighter that marks the hovered cell (its child 1 the
// tinted part), the sickle's hold-to-harvest ring at the cursor, the egg hint, the path marker's
// sprite, colours and material, the hive range overlay, the selected-item box of the middle
// menu with its twin, step buttons and count texts, and the lifted worker's wobble source.
// BuildFarmScene calls it once the interface and the services exist.
namespace engine {
class Scene;
}  // namespace engine
class Manager;

void BuildFarmPointer(engine::Scene& scene, Manager& m);

#pragma once
// The farm scene's animal pieces: the species from content/Animals (the save's list of them),
// the bug-food template and the burst of growing up. BuildFarmScene calls it once the farm
// content and the save service exist.
namespace engine {
class Scene;
}
class Manager;

void BuildAnimals(engine::Scene& scene, Manager& m);

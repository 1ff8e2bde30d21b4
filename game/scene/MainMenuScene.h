#pragma once
// The main menu and what frames it: the menu with its three save-slot panels and the delete
// question, the menu panels (MenuPanelsScene), the opening splash and the cloud
// transition (its own root, with the overlay canvas and the cloud animation). BuildFarmScene
// calls it last, once the interface and the save service exist.
#include <memory>

namespace engine {
class AnimatorController;
class Scene;
}  // namespace engine

class Manager;

// The clouds' animator: "Direction" plays "SaveSelectSlide" forwards (1) or backwards (-1).
std::shared_ptr<const engine::AnimatorController> CloudTransitionController();

void BuildMainMenuScene(engine::Scene& scene, Manager& m);

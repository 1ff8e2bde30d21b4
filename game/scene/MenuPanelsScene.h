#pragma once
// The full panels (pause, exit, other, reset question, credits, controls and journal shells),
// their backdrops and groups, the main menu's buttons, the HUD's pause and journal buttons, the
// side bar, the description pop-up and the hint cards. BuildMainMenuScene calls it once the menu
// and its slot panels exist.
namespace engine {
class Scene;
}  // namespace engine

class Manager;

void BuildMenuPanels(engine::Scene& scene, Manager& m);

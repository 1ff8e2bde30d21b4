#pragma once
// The layout's scene pieces: the side menu's width and resize tab, the tool group, the layout and
// anchor controls of the settings panel, the canvases the UI scale sizes and the pieces kept clear
// of the side menu.
namespace engine {
class Scene;
}
class Manager;

void BuildLayout(engine::Scene& scene, Manager& m);

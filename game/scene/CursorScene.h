#pragma once
// The pointer's looks and the hover detail panel: the sprites of every look, and the world
// canvas over the hovered cell with its panel (the background, the two edge pieces as children 0
// and 2, seven text lines), which becomes the farm's cursor canvas. BuildFarmScene calls it
// once the pointer, the farm's pointer pieces and the text sprite sheet exist.
namespace engine {
class Scene;
}  // namespace engine
class Manager;

void BuildCursorDetails(engine::Scene& scene, Manager& m);

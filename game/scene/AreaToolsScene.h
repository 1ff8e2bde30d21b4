#pragma once
// The farm scene's area tools: the rectangle outlines of the area drag and the sub-area drag,
// the pasture outline's template, the harvest mark's template, the pasture and decoration
// marker tiles, the area-planting confirmation pop-up (a world-space panel with its title, cost
// line, buy-seeds check box, confirm and deny buttons and its arrow), the mode button's hover,
// key and icons, and the sub-area button with its sub-menu of two drawers.
// BuildFarmScene calls it once the interface, the tilemaps and the pointer's pieces exist.
namespace engine {
class Scene;
}  // namespace engine
class Manager;

void BuildAreaTools(engine::Scene& scene, Manager& m);

#pragma once
// The farm scene's camera and pointer pieces: the camera's limits and pan speed from the farm
// layout, the two materials that draw around the pointer, and the hidden label the camera's
// glide shows over a building. BuildFarmScene calls it once the camera exists.
namespace engine {
class Scene;
}  // namespace engine
class Manager;
struct FarmLayout;

void BuildFarmCamera(engine::Scene& scene, const FarmLayout& layout, Manager& m);

#pragma once
// The farm scene's tutorial hints: the world form (the farm outline and its shadow, a text and a
// picture in a world canvas at 100 units a world unit), the full-screen form over a see-through
// backdrop on the interface canvas, and the save manager's finished flags, one entry per hint in
// index order. BuildFarmScene calls it last, so the full-screen form covers the interface.
namespace engine {
class Scene;
}
class Manager;

void BuildTutorials(engine::Scene& scene, Manager& m);

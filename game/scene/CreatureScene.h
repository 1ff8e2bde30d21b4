#pragma once
// The farm scene's ambient pieces: the falling-leaf template, the wind and the wind on the dust
// emitters, the butterfly template, the crows with their seeds, the frogs by the pond. Each
// creature template is checked for its component, and the crows for their seeds, when the
// scene is built (an error naming the object).
namespace engine {
class Scene;
}
class Manager;
struct FarmLayout;

void BuildCreatures(engine::Scene& scene, Manager& m, const FarmLayout& l);
// Logs an error for a creature template without its component or crows without seeds;
// returns how many it found.
int CheckCreatureScene(engine::Scene& scene, const Manager& m);

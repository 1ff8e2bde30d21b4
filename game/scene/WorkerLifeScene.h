#pragma once
// The farm scene's pieces of the workers' life: the emotion table (one bubble and emotion state
// per emotion) and the floating label over each of the scene's workers.
namespace engine {
class Scene;
}
class LittleGuy;
class Manager;

void BuildWorkerLife(engine::Scene& scene, Manager& m);
// A floating label for the worker (its name over its task), listed with the Manager's labels.
void AttachWorkerLabel(engine::Scene& scene, Manager& m, LittleGuy& guy);

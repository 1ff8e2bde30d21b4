#pragma once
// The farm scene's pieces of the workers' life: the emotion table (one bubble and emotion state
// per emotion), and the world-space canvas with the template of the workers' floating labels.
namespace engine {
class Scene;
}
class Manager;

void BuildWorkerLife(engine::Scene& scene, Manager& m);

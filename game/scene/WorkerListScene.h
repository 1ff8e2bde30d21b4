#pragma once
// The farm scene's worker list: the list panel with its tab bar, master focus toggles and count,
// the row and tab templates, the upgrade panel and the hat panel with its hat list.
namespace engine {
class Scene;
}
class Manager;

void BuildWorkerList(engine::Scene& scene, Manager& m);

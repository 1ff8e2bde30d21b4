#pragma once
// The settings panel's controls (volumes with their background mutes, frame rate, vertical
// sync, edge panning and the window controls a touch build hides) and the controls list: a row
// per rebindable shortcut with its rebind button, and the fixed rows. Runs once the menu panels
// exist.
namespace engine {
class Scene;
}  // namespace engine

class Manager;

void BuildSettingsScene(engine::Scene& scene, Manager& m);

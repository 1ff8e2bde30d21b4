#pragma once
// The interface's own pieces on the built scene: the HUD's fade group, the store settings and
// the store buttons' labels, the tools' highlight, the side bar's pin, the battery logger, and
// where the text effects and layout components show. BuildFarmScene calls it last.
namespace engine {
class Scene;
}  // namespace engine

class Manager;

void BuildInterfacePieces(engine::Scene& scene, Manager& m);

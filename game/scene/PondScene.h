#pragma once
// The ponds of the farm scene: the six pond decorations (three reeds, three lily pads), the
// full-water piece the decoration looks for, and the starting pond's cell.
#include <vector>

#include "game/world/PondDetailManager.h"

namespace engine {
class Scene;
}
struct FarmLayout;

// The reeds "reed_0".."reed_2" and the lily pads "lily_0".."lily_2", in that order.
std::vector<PondDetailManager::PondTemplate> PondDecorationTemplates();
// Fills the scene's PondDetailManager. Throws std::runtime_error naming the object when it would
// hold fewer than six decorations.
void BuildPonds(engine::Scene& scene, const FarmLayout& layout);
// The decorations' check, for any holder.
void CheckPondTemplates(const PondDetailManager& ponds);

#pragma once
// The farm scene's shop pieces: the shop window with its tabs, badges, entry list and amount row,
// its button and total badge on the HUD, the sell amount row of the inventory, the two
// quick-pick bars with their entry template, arrows and highlighter, the shop's starting and full
// lists from content, and the hat records. BuildFarmScene calls BuildShop once the interface, the
// inventory panel and the buildings exist.
#include <span>

namespace engine {
class Scene;
}
class Manager;
struct CosmeticData;

void BuildShop(engine::Scene& scene, Manager& m);

// Throws, naming the files, when two hats share a type and number.
void CheckCosmeticContent(std::span<const CosmeticData* const> records);

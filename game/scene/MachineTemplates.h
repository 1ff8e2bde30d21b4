#pragma once
// The parts of the production buildings' templates: the recipe machines' panels and bubbles,
// the compost heap's recipes, pictures and panel, the fish trap's catches, the tree tap's drip
// and bucket, the sprinkler's head and level, and the seed-planting drone's box, drone and
// panel. The scene data they carry is checked once when the scene is built.
#include <string_view>
#include <vector>

#include "game/production/CompostHeap.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine
class Manager;
struct Item;
class Beehive;

namespace machines {

void BuildRecipeMachine(engine::SceneObject& root, bool pot);
void BuildCompostHeap(engine::SceneObject& root);
void BuildFishTrap(engine::SceneObject& root);
void BuildTreeTap(engine::SceneObject& root);
void BuildSprinkler(engine::SceneObject& root, int lvl);
void BuildAutoSeeder(engine::SceneObject& root);
// The beehive: its honeys, frames per level, level sprites, bee template and panel.
void BuildBeehive(engine::SceneObject& root);
// A hive's range overlay: the outline, the particle ring and a share line per pollen kind.
void BuildHoneyOverlay(engine::SceneObject& root);

// The heap's recipes and catches of the game, from the item records.
std::vector<CompostHeap::NeededItems> CompostRecipes();
std::vector<const Item*> FishCatches();

// Each throws naming the template when its data cannot work.
void CheckCompostRecipes(std::string_view templateName, const std::vector<CompostHeap::NeededItems>& recipes,
                         std::size_t pictures);
void CheckFishCatches(std::string_view templateName, const std::vector<const Item*>& catches);
void CheckBeehive(std::string_view templateName, const Beehive& hive);
void CheckSprinklerLevel(std::string_view templateName, int lvl);
// Every item recipe runs in a keg or a pot, at most one per item and machine; throws naming the
// item's file.
void CheckItemRecipes(const std::vector<const Item*>& items);
// All of the above over the game's own data, and the keg's emitters on the Manager.
void WireMachines(engine::Scene& scene, Manager& m);

}  // namespace machines

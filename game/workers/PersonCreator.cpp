#include "game/workers/PersonCreator.h"

// Built with the worker creator.
void PersonCreator::HoverCheck() {}
bool PersonCreator::CheckUIPositioning() { return false; }
void PersonCreator::EjectAllMaterials() {}
void PersonCreator::CheckAvailableRecipes() {}
void PersonCreator::AddMaterial(const std::vector<ItemHeld>& /*itemList*/) {}
void PersonCreator::CheckForMissing(std::shared_ptr<Manager::InventoryItem> /*gear*/,
                                    std::shared_ptr<Manager::InventoryItem> /*rightItem*/) {}

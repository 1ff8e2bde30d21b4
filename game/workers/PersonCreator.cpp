#include "game/workers/PersonCreator.h"

// Built with the worker creator.
void PersonCreator::HoverCheck() {}
bool PersonCreator::CheckUIPositioning() { return false; }
void PersonCreator::EjectAllMaterials() {}
void PersonCreator::CheckAvailableRecipes() {}

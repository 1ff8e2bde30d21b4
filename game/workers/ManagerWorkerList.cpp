// Manager: The worker list menu: rows, tabs and the focus toggles.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::AddLittleGuySlot(LittleGuy& /*guy*/, int /*index*/) {}
void Manager::LGH_SortLittleGuys(int /*type*/) {}
void Manager::LGH_SetupTab(GuyType /*type*/, LittleGuy& /*guy*/) {}
std::array<bool, 4> Manager::LGH_CheckButtonStuff(GuyType /*type*/) { return {}; }
void Manager::LGH_SetGuyAmountText() {}

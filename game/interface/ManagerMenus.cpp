// Manager: Menu panels and their motion, scrolling and the canvas fade.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Update_MenuMoveHandler(float /*delta*/) {}
void Manager::Update_ScrollHandler() {}
void Manager::Update_CanvasFadeHandler(float /*delta*/) {}
void Manager::AdjustPopupMenuMain(float /*adjustNumber*/) {}
void Manager::ResetActiveScrollbar() {}
void Manager::InventoryOpenInternal() {}

// ---- called by harvesting and the forest
void Manager::CloseOtherMenus(const std::string& /*menuToOpen*/) {}
void Manager::CheckMenu() {}

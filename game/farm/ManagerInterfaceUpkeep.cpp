// Manager: Interface upkeep inside the frame loop: interface scale, worker tab slide, pointer bob,
// middle-menu fade and slide, multi-buy panel, edit-layer pop-up, early pop-up.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Update_InterfaceScale() {}
void Manager::Update_WorkerTabSlide() {}
void Manager::Update_DestructionPointerBob(float /*timeSinceStart*/) {}
void Manager::Update_MiddleMenuSideBarFade(float /*delta*/) {}
void Manager::Update_MultiBuyPanel(float /*delta*/) {}
void Manager::Update_MiddleMenuSlide(float /*delta*/) {}
void Manager::Update_EditLayerPopup() {}
void Manager::Update_EarlyPopupDismissal(float /*delta*/) {}

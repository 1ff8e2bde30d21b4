/*
 * Pointer enter sets and pointer exit clears one flag on Manager, if a Manager exists.
 */
#include "game/interface/OverFlag.h"

#include "game/farm/Manager.h"

void OverFlag::OnHoverEnter(const engine::PointerEvent& /*e*/) {
    if (Manager* m = Manager::Find()) m->mouseOverLanguageUI = true;
}
void OverFlag::OnHoverExit(const engine::PointerEvent& /*e*/) {
    if (Manager* m = Manager::Find()) m->mouseOverLanguageUI = false;
}

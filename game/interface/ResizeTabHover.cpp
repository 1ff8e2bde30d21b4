/*
 * Passes the pointer's enter and exit on to the Manager, and does nothing when none is found.
 */
#include "game/interface/ResizeTabHover.h"

#include "game/farm/Manager.h"

void ResizeTabHover::OnHoverEnter(const engine::PointerEvent& /*e*/) {
    if (Manager* m = Manager::Find()) m->MouseHoverResizeTab_Enable();
}
void ResizeTabHover::OnHoverExit(const engine::PointerEvent& /*e*/) {
    if (Manager* m = Manager::Find()) m->MouseHoverResizeTab_Disable();
}

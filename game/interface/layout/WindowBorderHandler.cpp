/*
 * Tells the farm manager whether the pointer is over a window border that moves or resizes the
 * window, and which side it would resize.
 */
#include "game/interface/layout/WindowBorderHandler.h"

#include "engine/core/Scene.h"
#include "game/farm/Manager.h"
#include "game/interface/CursorHandler.h"

void WindowBorderHandler::OnHoverEnter(const engine::PointerEvent& /*e*/) {
    // Looked up on the first hover and kept; while none is found, each new hover tries again.
    if (!manager) manager = engine::Ref<Manager>(Manager::Find());
    if (!cursor) {
        CursorHandler* c = CursorHandler::instance.Get();
        cursor = engine::Ref<CursorHandler>(c ? c : scene().FindFirst<CursorHandler>());
    }
    Manager* m = manager.Get();
    if (!m) return;
    if (windowMover) m->mouseOverWindowBorder_Move = true;
    if (windowResizer) {
        m->mouseOverWindowBorder_Resize = true;
        m->resizeSideGrabbed = sideOfResize;
    }
}

void WindowBorderHandler::OnHoverExit(const engine::PointerEvent& /*e*/) {
    // Only OnHoverEnter finds the manager, so without one no flag was set and none needs clearing.
    Manager* m = manager.Get();
    if (!m) return;
    if (windowMover) m->mouseOverWindowBorder_Move = false;
    if (windowResizer) m->mouseOverWindowBorder_Resize = false;
}

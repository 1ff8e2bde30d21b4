#pragma once
// A border strip of the desktop window: while the pointer is over it the cursor shows that the
// window could be moved, or resized on that side.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shared/SideGrabbed.h"

class CursorHandler;
class Manager;

class WindowBorderHandler : public engine::Component {
public:
    bool windowMover = false;
    bool windowResizer = false;
    SideGrabbed sideOfResize = SideGrabbed::None;
    engine::Ref<Manager> manager;
    engine::Ref<CursorHandler> cursor;

    void OnHoverEnter(const engine::PointerEvent& e) override;
    void OnHoverExit(const engine::PointerEvent& e) override;
};

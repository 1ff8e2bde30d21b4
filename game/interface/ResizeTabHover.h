#pragma once
// The side menu's resize tab: while the pointer is over it, a press drags the menu's width.
#include "engine/core/Component.h"

class ResizeTabHover : public engine::Component {
public:
    void OnHoverEnter(const engine::PointerEvent& e) override;
    void OnHoverExit(const engine::PointerEvent& e) override;
};

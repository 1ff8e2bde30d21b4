#pragma once
// Marks a language control: while the pointer is over one, a click does not begin dismissing the
// early notice.
#include "engine/core/Component.h"

class OverFlag : public engine::Component {
public:
    void OnHoverEnter(const engine::PointerEvent& e) override;
    void OnHoverExit(const engine::PointerEvent& e) override;
};

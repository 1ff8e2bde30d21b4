#pragma once
// Small motions of an interface element.
#include "engine/core/Component.h"

// ---- waiting for the interface issue: only the wobble's call, which logs it and moves nothing
class UIEnhancements : public engine::Component {
public:
    UIEnhancements() = default;
    UIEnhancements(const UIEnhancements&) = default;

    virtual void DoWobble(float scale);
};
// ---- end of waiting for the interface issue

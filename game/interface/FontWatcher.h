#pragma once
// Sits on an interface branch whose content is made at run time (lists, menus): texts added
// under it get the current font on the next late frame. Their weight, material and alignment
// wait for the next full application of the style.
#include "engine/core/Component.h"

class FontWatcher : public engine::Component {
public:
    // Objects in this branch (itself included) at the last check.
    int currentChildCount = 0;

    void OnActivated() override;
    void OnLateFrame() override;

private:
    void ApplyToChildren();
};

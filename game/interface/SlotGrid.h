#pragma once
// The shop's and the inventory's slot grids: slots in rows by index, placed from the panel's top
// left corner, the columns spread over the panel's width; the last slot placed sets how far the
// list scrolls.
#include "engine/math/Vec2.h"

struct SlotGrid {
    float margin;    // taken off the panel's width
    float cell;      // a column's width
    float left;      // x of the first column
    float top;       // y of the first row
    float rowPitch;  // from one row to the next (down: negative)
    float halfRow;   // from a row's y to its cell's lower edge

    static const SlotGrid kShop;
    static const SlotGrid kInventory;

    struct Place {
        engine::Vec2 position;
        float maxHeight = 0.0f;  // the scroll range the slot asks for
    };
    Place At(engine::Vec2 panelSize, int index) const;
    // The list's visible band: from the first row's upper edge down to the view's lower edge.
    float ViewTop() const { return top + halfRow; }
    static float ViewBottom(float panelHeight) { return -(panelHeight - 100.0f); }
};

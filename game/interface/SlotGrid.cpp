/*
 * Turns a slot index into a position in the panel and the scroll range needed to reach it.
 */
#include "game/interface/SlotGrid.h"

#include <cmath>

const SlotGrid SlotGrid::kShop{60.0f, 500.0f, 260.0f, -300.0f, -195.0f, 97.5f};
const SlotGrid SlotGrid::kInventory{30.0f, 205.0f, 100.0f, -281.0f, -205.0f, 102.5f};

SlotGrid::Place SlotGrid::At(engine::Vec2 panelSize, int index) const {
    const float usable = panelSize.x - margin;
    // Shop example: a width of 1600 leaves 1540, so 3 columns fit and the pitch is (1540 - 1500) /
    // 2 + 500 = 520.
    const int k = static_cast<int>(std::floor(usable / cell));
    const int columns = k < 1 ? 1 : k;
    // The spare width goes between the columns.
    const float pitch = k < 2 ? cell : (usable - static_cast<float>(columns) * cell) / static_cast<float>(k - 1) + cell;
    Place place;
    place.position = engine::Vec2(pitch * static_cast<float>(index % columns) + left,
                                  static_cast<float>(index / columns) * rowPitch + top);
    const float bottom = ViewBottom(panelSize.y);
    const float lower = place.position.y - halfRow;
    // Only a slot reaching below the view asks for scrolling: its overhang plus 160.
    place.maxHeight = lower < bottom ? std::fabs(lower - bottom) + 160.0f : 0.0f;
    return place;
}

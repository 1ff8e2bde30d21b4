#pragma once
// The pointer's looks, in the order of the cursor's sprite lists.
enum class CursorType : int {
    Empty = 0,
    Base = 1,
    Hovering = 2,
    Holding = 3,
    Moving = 4,
    ResizeHorizontal = 5,
    ResizeVertical = 6,
    BuildMove = 7,
    Destruction = 8,
    AxeExpand = 9,
    SickleHarvest = 10,
};

#pragma once
// The rebindable actions. Each value's name, prefixed with "key_", names its HotKey field of
// SaveManager.
enum class KeyID {
    none = 0,
    inventory = 1,
    littleGuy = 2,
    shop = 3,
    plantingMethod = 4,
    buildingMode = 5,
    destructionMode = 6,
    sortVisibilityToggle = 7,
    progressGoal = 8,
    hideHud = 9,
    highlightGuys = 10,
    seedNext = 11,
    seedPrevious = 12,
    quickSort0 = 13,
    quickSort1 = 14,
    quickSort2 = 15,
    animal = 16,
    sickleTool = 17,
    axeTool = 18,
    journal = 19,
};

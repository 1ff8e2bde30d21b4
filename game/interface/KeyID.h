/*
 * Numbers the rebindable actions and maps each number to its name. KeyBoardRebind receives the
 * bare number from a controls button, range-checks it against the first and last values, and
 * builds "key_" plus the name for its log text.
 */
#pragma once
#include <string_view>

// The rebindable actions. Each value's name, prefixed with "key_", names its HotKey field of
// SaveManager.
enum class KeyID {
    // Means no action: KeyBoardRebind holds it while idle and refuses it as an id.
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
    // Upper end of the range StartChangeOfKey accepts; an action numbered above it would be
    // ignored there.
    journal = 19,
};

// The value's name ("inventory"); empty for a number outside the table.
constexpr std::string_view KeyIDName(KeyID id) {
    // Without a default case, compilers can warn when a new action has no name here.
    switch (id) {
        case KeyID::none: return "none";
        case KeyID::inventory: return "inventory";
        case KeyID::littleGuy: return "littleGuy";
        case KeyID::shop: return "shop";
        case KeyID::plantingMethod: return "plantingMethod";
        case KeyID::buildingMode: return "buildingMode";
        case KeyID::destructionMode: return "destructionMode";
        case KeyID::sortVisibilityToggle: return "sortVisibilityToggle";
        case KeyID::progressGoal: return "progressGoal";
        case KeyID::hideHud: return "hideHud";
        case KeyID::highlightGuys: return "highlightGuys";
        case KeyID::seedNext: return "seedNext";
        case KeyID::seedPrevious: return "seedPrevious";
        case KeyID::quickSort0: return "quickSort0";
        case KeyID::quickSort1: return "quickSort1";
        case KeyID::quickSort2: return "quickSort2";
        case KeyID::animal: return "animal";
        case KeyID::sickleTool: return "sickleTool";
        case KeyID::axeTool: return "axeTool";
        case KeyID::journal: return "journal";
    }
    return {};
}

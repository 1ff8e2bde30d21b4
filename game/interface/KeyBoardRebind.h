#pragma once
// Key rebinding. So far only what the settings record needs at the menu start; the settings
// build the rest.
#include "game/save/SaveManager.h"

class KeyBoardRebind {
public:
    // Waiting for the settings: gives the binding its display name from its key code.
    static void SetKeyNameBasedOnKeyCode(SaveManager::HotKey& key);
};

#include "game/interface/KeyBoardRebind.h"

// Built with the key rebinding menu.
void KeyBoardRebind::SetKeyNameBasedOnKeyCode(SaveManager::HotKey& /*key*/) {}

#pragma once
// SDL keys and mouse buttons as the engine's fixed key codes. The codes are stored in settings
// and slot files, so this table is the contract between the keyboard and saved bindings.
#include <span>

#include <SDL.h>

#include "engine/platform/KeyCode.h"

namespace engine {

class SdlKeyMap {
public:
    struct Entry {
        SDL_Keycode sdl;
        KeyCode key;
    };

    // The engine code of a key event: the keycode first (printable keys are their ASCII code in
    // both tables), else the US-layout meaning of the physical key, so a letter key of another
    // layout still binds to something. None when neither is known.
    static KeyCode FromSdl(SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN);
    // Mouse button number 0..6 (left, right, middle, then the extra buttons) of an SDL button
    // (1 left, 2 middle, 3 right, 4.. extra); -1 for one the engine has no number for.
    static int MouseButtonFromSdl(int sdlButton);
    // The non-ASCII part of the table (keypad, arrows, function and modifier keys).
    static std::span<const Entry> SpecialKeys();
};

}  // namespace engine

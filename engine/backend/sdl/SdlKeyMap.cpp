/*
 * Maps SDL key and mouse button numbers to the engine's codes. A key is tried in three steps: as a
 * plain ASCII character, then in the table of special keys, and last by its physical position as
 * if the keyboard were a US one. The symbol therefore takes precedence over the position, and the
 * position only helps where the layout yields a symbol the engine has no code for. Everything here
 * is constant data and stateless lookups, so call order does not matter.
 */
#include "engine/backend/sdl/SdlKeyMap.h"

namespace engine {

namespace {

// Searched from the top by FromSdl, and each SDL key appears once. Engine codes may repeat: both
// Return keys give Return, and SDLK_MENU and SDLK_APPLICATION both give Menu, so a reverse lookup
// would not be unique.
constexpr SdlKeyMap::Entry kSpecial[] = {
    {SDLK_CLEAR, KeyCode::Clear},
    {SDLK_PAUSE, KeyCode::Pause},
    {SDLK_RETURN2, KeyCode::Return},
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_F13, KeyCode::F13},
    {SDLK_F14, KeyCode::F14},
    {SDLK_F15, KeyCode::F15},
    {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
    {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
    // The GUI keys are the Super (Windows) keys on the desktops this game runs on.
    {SDLK_LGUI, KeyCode::LeftSuper},
    {SDLK_RGUI, KeyCode::RightSuper},
    {SDLK_MODE, KeyCode::AltGr},
    {SDLK_HELP, KeyCode::Help},
    {SDLK_PRINTSCREEN, KeyCode::Print},
    {SDLK_SYSREQ, KeyCode::SysReq},
    {SDLK_MENU, KeyCode::Menu},
    {SDLK_APPLICATION, KeyCode::Menu},
    {SDLK_POWER, KeyCode::Power},
    {SDLK_UNDO, KeyCode::Undo},
    {SDLK_CURRENCYUNIT, KeyCode::Euro},
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_DELETE, KeyCode::Delete},
};

// The US-layout key at a physical position, for keys whose symbol is outside the table.
KeyCode FromScancode(SDL_Scancode s) {
    // Relies on the letters being consecutive in both enums: SDL_SCANCODE_C is 2 past A, so it
    // becomes KeyCode::A + 2.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    // Stops at 9 because SDL orders the digit row 1 to 9 and then 0; zero is handled in the switch
    // below.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    switch (s) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_MINUS: return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
        // The extra key that ISO keyboards have beside the left Shift; it shares its code with the
        // ordinary backslash key.
        case SDL_SCANCODE_NONUSBACKSLASH: return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
        case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
        case SDL_SCANCODE_COMMA: return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD: return KeyCode::Period;
        case SDL_SCANCODE_SLASH: return KeyCode::Slash;
        default: return KeyCode::None;
    }
}

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const SdlKeyMap::Entry> SdlKeyMap::SpecialKeys() { return kSpecial; }

// Example: on a French layout the key in the 2 position gives é, code 233. That is past the ASCII
// range and not in the table, so its scancode makes it Alpha2. A key unknown to all three steps
// gives KeyCode::None, which SdlInput drops.
KeyCode SdlKeyMap::FromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    // Printable keys: SDL gives the lower-case character, which is our code too.
    if (key > 0 && key < 128) {
        // An ASCII value without an engine code does not end the search; it goes on to the table
        // and then the scancode.
        if (auto k = KeyCodeFromInt(static_cast<int>(key))) return *k;
    }
    for (const Entry& e : kSpecial)
        if (e.sdl == key) return e.key;
    return FromScancode(scancode);
}

// SDL numbers the buttons left 1, middle 2, right 3, while the engine puts right before middle, so
// these three are mapped by name. X1 becomes 3 and X2 becomes 4, and the upper bound keeps the
// result below kMouseButtonCount.
int SdlKeyMap::MouseButtonFromSdl(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: break;
    }
    // X1, X2 and any further buttons follow in order, as far as the table goes.
    if (sdlButton >= SDL_BUTTON_X1 && sdlButton < SDL_BUTTON_X1 + (kMouseButtonCount - 3))
        return 3 + (sdlButton - SDL_BUTTON_X1);
    // Callers must test for this: SdlInput then queues the pointer position but no button.
    return -1;
}

}  // namespace engine

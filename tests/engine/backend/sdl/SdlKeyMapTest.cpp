/*
 * Pins how SDL's keys and mouse buttons turn into the engine's own codes. One test compares a
 * fixed list of keys by name and by number, and two more walk the whole tables to find wrong or
 * doubled entries. The rest cover the choice between a key's symbol and its physical place, and
 * the numbering of mouse buttons. The conversions are called as plain static functions, so no
 * window or SDL start-up is involved.
 */
#include "engine/backend/sdl/SdlKeyMap.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

// Key codes are stored in settings files: this table pins what each SDL key becomes.
TEST(SdlKeyMapTest, KeysMapToTheFixedTable) {
    // Name and number are both kept because they fail for different reasons: the name catches a
    // wrong mapping, the number catches an enum value that has moved while the mapping still looks
    // right.
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
        int number;
    };
    // Printable keys carry their ASCII code, letters in lower case, so W is 119. The keypad digits
    // run from 256 to 265 and F1 to F12 from 282 to 293, so an entry pushed in between would shift
    // those after it.
    const Case cases[] = {
        {SDLK_BACKSPACE, KeyCode::Backspace, 8},   {SDLK_TAB, KeyCode::Tab, 9},
        {SDLK_RETURN, KeyCode::Return, 13},        {SDLK_ESCAPE, KeyCode::Escape, 27},
        {SDLK_SPACE, KeyCode::Space, 32},          {SDLK_0, KeyCode::Alpha0, 48},
        {SDLK_1, KeyCode::Alpha1, 49},             {SDLK_9, KeyCode::Alpha9, 57},
        {SDLK_a, KeyCode::A, 97},                  {SDLK_d, KeyCode::D, 100},
        {SDLK_s, KeyCode::S, 115},                 {SDLK_w, KeyCode::W, 119},
        {SDLK_z, KeyCode::Z, 122},                 {SDLK_MINUS, KeyCode::Minus, 45},
        {SDLK_SLASH, KeyCode::Slash, 47},          {SDLK_BACKQUOTE, KeyCode::BackQuote, 96},
        {SDLK_DELETE, KeyCode::Delete, 127},       {SDLK_KP_0, KeyCode::Keypad0, 256},
        {SDLK_KP_1, KeyCode::Keypad1, 257},        {SDLK_KP_9, KeyCode::Keypad9, 265},
        {SDLK_KP_PERIOD, KeyCode::KeypadPeriod, 266}, {SDLK_KP_DIVIDE, KeyCode::KeypadDivide, 267},
        {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply, 268}, {SDLK_KP_MINUS, KeyCode::KeypadMinus, 269},
        {SDLK_KP_PLUS, KeyCode::KeypadPlus, 270},  {SDLK_KP_ENTER, KeyCode::KeypadEnter, 271},
        {SDLK_KP_EQUALS, KeyCode::KeypadEquals, 272}, {SDLK_UP, KeyCode::UpArrow, 273},
        {SDLK_DOWN, KeyCode::DownArrow, 274},      {SDLK_RIGHT, KeyCode::RightArrow, 275},
        {SDLK_LEFT, KeyCode::LeftArrow, 276},      {SDLK_INSERT, KeyCode::Insert, 277},
        {SDLK_HOME, KeyCode::Home, 278},           {SDLK_END, KeyCode::End, 279},
        {SDLK_PAGEUP, KeyCode::PageUp, 280},       {SDLK_PAGEDOWN, KeyCode::PageDown, 281},
        {SDLK_F1, KeyCode::F1, 282},               {SDLK_F12, KeyCode::F12, 293},
        {SDLK_F15, KeyCode::F15, 296},             {SDLK_NUMLOCKCLEAR, KeyCode::Numlock, 300},
        {SDLK_CAPSLOCK, KeyCode::CapsLock, 301},   {SDLK_SCROLLLOCK, KeyCode::ScrollLock, 302},
        {SDLK_RSHIFT, KeyCode::RightShift, 303},   {SDLK_LSHIFT, KeyCode::LeftShift, 304},
        {SDLK_RCTRL, KeyCode::RightControl, 305},  {SDLK_LCTRL, KeyCode::LeftControl, 306},
        {SDLK_RALT, KeyCode::RightAlt, 307},       {SDLK_LALT, KeyCode::LeftAlt, 308},
        {SDLK_LGUI, KeyCode::LeftSuper, 311},      {SDLK_RGUI, KeyCode::RightSuper, 312},
        {SDLK_MODE, KeyCode::AltGr, 313},          {SDLK_PRINTSCREEN, KeyCode::Print, 316},
        {SDLK_PAUSE, KeyCode::Pause, 19},          {SDLK_MENU, KeyCode::Menu, 319},
        {SDLK_UNDO, KeyCode::Undo, 322},
    };
    for (const Case& c : cases) {
        const KeyCode got = SdlKeyMap::FromSdl(c.sdl);
        EXPECT_EQ(got, c.key) << SDL_GetKeyName(c.sdl) << " gave " << ToText(got);
        EXPECT_EQ(static_cast<int>(got), c.number) << SDL_GetKeyName(c.sdl);
    }
}

TEST(SdlKeyMapTest, EveryPrintableKeyOfTheTableIsItsOwnCharacter) {
    for (KeyCode k : AllKeyCodes()) {
        const int n = static_cast<int>(k);
        // SDL uses the character itself as the key code in this range, so the engine's number can
        // be passed as an SDL code. Codes outside it need the special table.
        if (n < 32 || n > 126) continue;
        EXPECT_EQ(SdlKeyMap::FromSdl(static_cast<SDL_Keycode>(n)), k) << ToText(k);
    }
}

TEST(SdlKeyMapTest, EverySpecialKeyLandsInTheTable) {
    std::set<int> seen;
    for (const auto& e : SdlKeyMap::SpecialKeys()) {
        // The value must be one that can be read back from a plain integer, as a saved setting
        // would be.
        EXPECT_TRUE(KeyCodeFromInt(static_cast<int>(e.key)).has_value());
        EXPECT_NE(e.key, KeyCode::None);
        // insert reports false for a key already seen; with two entries, the result would depend
        // on which one the lookup met first.
        EXPECT_TRUE(seen.insert(e.sdl).second) << "SDL key listed twice: " << SDL_GetKeyName(e.sdl);
    }
}

TEST(SdlKeyMapTest, KeysOfOtherLayoutsFallBackToThePhysicalUsKey) {
    // A German layout's o-umlaut sits where the US semicolon is; a Cyrillic letter on A.
    EXPECT_EQ(SdlKeyMap::FromSdl(0xF6, SDL_SCANCODE_SEMICOLON), KeyCode::Semicolon);
    // 0x444 isn't in the engine's table, so the scancode decides. The next line moves the same
    // letter to another key and gets another code.
    EXPECT_EQ(SdlKeyMap::FromSdl(0x444, SDL_SCANCODE_A), KeyCode::A);
    // SDL numbers the digit scancodes 1 to 9 and then 0, so 0 can't be reached by counting up from
    // its own scancode as the other digits can from 1.
    EXPECT_EQ(SdlKeyMap::FromSdl(0x444, SDL_SCANCODE_0), KeyCode::Alpha0);
    // The symbol wins when our table has it: an AZERTY 'a' key reports 'a' from the Q position.
    EXPECT_EQ(SdlKeyMap::FromSdl(SDLK_a, SDL_SCANCODE_Q), KeyCode::A);
    // With neither a known symbol nor a known place the answer is None, not a guess.
    EXPECT_EQ(SdlKeyMap::FromSdl(0x444, SDL_SCANCODE_UNKNOWN), KeyCode::None);
}

TEST(SdlKeyMapTest, MouseButtonsAreLeftRightMiddleThenExtras) {
    // SDL counts left 1, middle 2, right 3, so right and middle trade places here. From the fourth
    // button on it is SDL's number less one: 7 gives 6. Anything outside 1 to 7 gives -1.
    EXPECT_EQ(SdlKeyMap::MouseButtonFromSdl(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(SdlKeyMap::MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(SdlKeyMap::MouseButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(SdlKeyMap::MouseButtonFromSdl(SDL_BUTTON_X1), 3);
    EXPECT_EQ(SdlKeyMap::MouseButtonFromSdl(SDL_BUTTON_X2), 4);
    EXPECT_EQ(SdlKeyMap::MouseButtonFromSdl(7), 6);
    EXPECT_EQ(SdlKeyMap::MouseButtonFromSdl(8), -1);
    EXPECT_EQ(SdlKeyMap::MouseButtonFromSdl(0), -1);
}

}  // namespace
}  // namespace engine

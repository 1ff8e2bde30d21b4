/*
 * Maps key codes to names and back from a single constant table. The lookups by code and by name,
 * and the list of all codes, are each built from that table on first use and then kept for the
 * life of the program, so a key added to the table shows up in all of them. Build-time checks hold
 * the table's order and its link to kKeyCodeLimit, which sizes the array indexed by code. An empty
 * name is the shared sign for "no such key", and the conversion from int and ToText both rely on
 * it.
 */
#include "engine/platform/KeyCode.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

// One row of the table. The name views a string literal, so it can be handed to callers without a
// copy and never dangles.
struct Entry {
    KeyCode code;
    std::string_view name;
};

// Ascending by code; the names are what settings and hover texts show.
constexpr Entry kTable[] = {
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Clear, "Clear"},
    {KeyCode::Return, "Return"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Exclaim, "Exclaim"},
    {KeyCode::DoubleQuote, "DoubleQuote"},
    {KeyCode::Hash, "Hash"},
    {KeyCode::Dollar, "Dollar"},
    {KeyCode::Percent, "Percent"},
    {KeyCode::Ampersand, "Ampersand"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::LeftParen, "LeftParen"},
    {KeyCode::RightParen, "RightParen"},
    {KeyCode::Asterisk, "Asterisk"},
    {KeyCode::Plus, "Plus"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::Alpha0, "Alpha0"},
    {KeyCode::Alpha1, "Alpha1"},
    {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"},
    {KeyCode::Alpha4, "Alpha4"},
    {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"},
    {KeyCode::Alpha7, "Alpha7"},
    {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::Colon, "Colon"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Less, "Less"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::Greater, "Greater"},
    {KeyCode::Question, "Question"},
    {KeyCode::At, "At"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::Caret, "Caret"},
    {KeyCode::Underscore, "Underscore"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::LeftCurlyBracket, "LeftCurlyBracket"},
    {KeyCode::Pipe, "Pipe"},
    {KeyCode::RightCurlyBracket, "RightCurlyBracket"},
    {KeyCode::Tilde, "Tilde"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Keypad0, "Keypad0"},
    {KeyCode::Keypad1, "Keypad1"},
    {KeyCode::Keypad2, "Keypad2"},
    {KeyCode::Keypad3, "Keypad3"},
    {KeyCode::Keypad4, "Keypad4"},
    {KeyCode::Keypad5, "Keypad5"},
    {KeyCode::Keypad6, "Keypad6"},
    {KeyCode::Keypad7, "Keypad7"},
    {KeyCode::Keypad8, "Keypad8"},
    {KeyCode::Keypad9, "Keypad9"},
    {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::KeypadEquals, "KeypadEquals"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::F13, "F13"},
    {KeyCode::F14, "F14"},
    {KeyCode::F15, "F15"},
    {KeyCode::Numlock, "Numlock"},
    {KeyCode::CapsLock, "CapsLock"},
    {KeyCode::ScrollLock, "ScrollLock"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightMeta, "RightMeta"},
    {KeyCode::LeftMeta, "LeftMeta"},
    {KeyCode::LeftSuper, "LeftSuper"},
    {KeyCode::RightSuper, "RightSuper"},
    {KeyCode::AltGr, "AltGr"},
    {KeyCode::Compose, "Compose"},
    {KeyCode::Help, "Help"},
    {KeyCode::Print, "Print"},
    {KeyCode::SysReq, "SysReq"},
    {KeyCode::Break, "Break"},
    {KeyCode::Menu, "Menu"},
    {KeyCode::Power, "Power"},
    {KeyCode::Euro, "Euro"},
    {KeyCode::Undo, "Undo"},
    {KeyCode::Mouse0, "Mouse0"},
    {KeyCode::Mouse1, "Mouse1"},
    {KeyCode::Mouse2, "Mouse2"},
    {KeyCode::Mouse3, "Mouse3"},
    {KeyCode::Mouse4, "Mouse4"},
    {KeyCode::Mouse5, "Mouse5"},
    {KeyCode::Mouse6, "Mouse6"},
};

// Compares each row with the one before it. Equal codes fail as well as falling ones, so the check
// also rules out two rows for the same key.
constexpr bool TableIsAscending() {
    for (std::size_t i = 1; i < std::size(kTable); ++i)
        if (static_cast<int>(kTable[i - 1].code) >= static_cast<int>(kTable[i].code)) return false;
    return true;
}
static_assert(TableIsAscending(), "the key table must be in ascending order");
// Reads the last row as the largest code, which holds only because of the ascending check above.
// If the last code were 9, the limit would have to be 10; adding a higher key without raising
// kKeyCodeLimit stops the build.
static_assert(static_cast<int>(kTable[std::size(kTable) - 1].code) + 1 == kKeyCodeLimit);

// Gives constant-time lookup by code. Codes are not contiguous, and a slot that no row fills keeps
// its empty view, which is how the other functions recognise a number that is not a key.
const std::array<std::string_view, kKeyCodeLimit>& NamesByCode() {
    static const auto names = [] {
        std::array<std::string_view, kKeyCodeLimit> a{};
        // None has no row in the table, so its name is put in by hand. This is why 0 counts as a
        // valid code in KeyCodeFromInt and prints as "None".
        a[0] = "None";
        // The index stays below the array size because the assertions above make the last row both
        // the largest code and one less than the limit.
        for (const Entry& e : kTable) a[static_cast<std::size_t>(e.code)] = e.name;
        return a;
    }();
    return names;
}

// Copies just the codes into an array of their own, since a span of KeyCode needs them side by
// side and the table's rows have names in between.
const std::array<KeyCode, std::size(kTable)>& Codes() {
    static const auto codes = [] {
        std::array<KeyCode, std::size(kTable)> a{};
        for (std::size_t i = 0; i < std::size(kTable); ++i) a[i] = kTable[i].code;
        return a;
    }();
    return codes;
}

}  // namespace

std::string_view KeyCodeName(KeyCode code) {
    const int v = static_cast<int>(code);
    // Checked before indexing, because an enum value cast from some other number can lie outside
    // the array. The caller gets the same empty view as for an unused code within the range.
    if (v < 0 || v >= kKeyCodeLimit) return {};
    return NamesByCode()[static_cast<std::size_t>(v)];
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Built once, on the first call. The keys are views of the table's literals, so the map stores
    // no text of its own.
    static const auto byName = [] {
        std::unordered_map<std::string_view, KeyCode> m;
        // Added separately for the same reason as in NamesByCode, so that "None" converts both
        // ways.
        m.emplace("None", KeyCode::None);
        for (const Entry& e : kTable) m.emplace(e.name, e.code);
        return m;
    }();
    // The match is exact, including case: "Space" is found, "space" is not.
    const auto it = byName.find(name);
    if (it == byName.end()) return std::nullopt;
    return it->second;
}

// Makes a KeyCode from a plain number only after showing that the number stands for a key, so a
// caller with a stored or outside value need not check it first.
std::optional<KeyCode> KeyCodeFromInt(int value) {
    if (value < 0 || value >= kKeyCodeLimit) return std::nullopt;
    // Within the range but without a name: a gap between keys.
    if (NamesByCode()[static_cast<std::size_t>(value)].empty()) return std::nullopt;
    return static_cast<KeyCode>(value);
}

// The span covers a static array, so it stays valid for as long as the program runs. It follows
// the table's order and leaves out None.
std::span<const KeyCode> AllKeyCodes() { return Codes(); }

KeyCode MouseButtonKey(int button) {
    if (button < 0 || button >= kMouseButtonCount)
        throw std::out_of_range("Invalid mouse button " + std::to_string(button) + " (0 to 6)");
    // Depends on Mouse0 to Mouse6 having consecutive codes, so that button 2 lands on Mouse2.
    // Renumbering them with a gap would return wrong keys without any error here.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// Never gives an empty text: a code without a name comes out as its number, so a value of -5 reads
// "-5".
std::string ToText(KeyCode code) {
    const std::string_view name = KeyCodeName(code);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<int>(code));
}

}  // namespace engine

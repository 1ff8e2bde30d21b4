#pragma once
// Alignment of a rich text: a horizontal and a vertical part whose bits combine into one value
// (257 top-left ... 514 centre ... 1028 bottom-right), as the game's data stores it.
#include <cstdint>

namespace engine {

enum class HorizontalAlignment : std::uint16_t {
    Left = 0x1,
    Center = 0x2,
    Right = 0x4,
    Justified = 0x8,  // spaces stretched to the width, the last line of a paragraph left
    Flush = 0x10,     // justified, the last line too
    Geometry = 0x20,  // centred on the glyph boxes
};

enum class VerticalAlignment : std::uint16_t {
    Top = 0x100,
    Middle = 0x200,
    Bottom = 0x400,
    Baseline = 0x800,   // the first baseline through the middle of the rect
    Geometry = 0x1000,  // the glyph boxes centred in the rect
    Capline = 0x2000,   // the first line's capitals centred in the rect
};

enum class TextAlignment : std::uint16_t {
    TopLeft = 257,
    Top = 258,
    TopRight = 260,
    Left = 513,
    Center = 514,
    Right = 516,
    BottomLeft = 1025,
    Bottom = 1026,
    BottomRight = 1028,
};

constexpr TextAlignment CombineAlignment(HorizontalAlignment h, VerticalAlignment v) {
    return static_cast<TextAlignment>(static_cast<std::uint16_t>(h) | static_cast<std::uint16_t>(v));
}
constexpr HorizontalAlignment HorizontalPart(TextAlignment a) {
    return static_cast<HorizontalAlignment>(static_cast<std::uint16_t>(a) & 0xFF);
}
constexpr VerticalAlignment VerticalPart(TextAlignment a) {
    return static_cast<VerticalAlignment>(static_cast<std::uint16_t>(a) & 0xFF00);
}
// A combined value with exactly one known horizontal and one known vertical part.
bool IsValidAlignment(int value);

// The anchor of the plain text component, upper-left (0) to lower-right (8).
enum class TextAnchor : std::uint8_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Anchor 0..8 to 257, 258, 260, 513, 514, 516, 1025, 1026, 1028; any other value to 514.
TextAlignment AlignmentFromAnchor(int anchor);

}  // namespace engine

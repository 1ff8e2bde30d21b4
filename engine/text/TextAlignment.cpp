/*
 * Checks raw alignment numbers half by half and maps the nine anchors to combined alignments
 * through a table, row by row from the top.
 */
#include "engine/text/TextAlignment.h"

namespace engine {

namespace {
bool SingleBitIn(int bits, int lowest, int highest) {
    for (int b = lowest; b <= highest; b <<= 1)
        if (bits == b) return true;
    return false;
}
}  // namespace

bool IsValidAlignment(int value) {
    if (value < 0 || value > 0xFFFF) return false;
    // Each half must hold exactly one bit: 257 (0x101) passes, 0x103 fails on its lower half, and
    // 0x001 lacks a vertical part.
    return SingleBitIn(value & 0xFF, 0x1, 0x20) && SingleBitIn(value & 0xFF00, 0x100, 0x2000) &&
           (value & ~0x3F3F) == 0;
}

TextAlignment AlignmentFromAnchor(int anchor) {
    static constexpr TextAlignment kByAnchor[9] = {
        TextAlignment::TopLeft,    TextAlignment::Top,    TextAlignment::TopRight,
        TextAlignment::Left,       TextAlignment::Center, TextAlignment::Right,
        TextAlignment::BottomLeft, TextAlignment::Bottom, TextAlignment::BottomRight,
    };
    if (anchor < 0 || anchor > 8) return TextAlignment::Center;
    return kByAnchor[anchor];
}

}  // namespace engine

#pragma once
// Lays a parsed text out in a rect with a font: wrapping, auto-size, alignment, truncation,
// and the quads to draw. Pure: the same input gives the same output on every machine that has
// the same font metrics.
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextInfo.h"

namespace engine {

class Font;
class TextSpriteSheet;

enum class TextOverflow : std::uint8_t { Overflow, Truncate };

struct TextAutoSize {
    bool enabled = false;
    float min = 18.0f;
    float max = 72.0f;
};

struct TextLayoutSettings {
    const Font* font = nullptr;
    const TextSpriteSheet* sprites = nullptr;
    float fontSize = 36.0f;
    Color32 color{255, 255, 255, 255};
    bool bold = false;  // the whole text in the bold weight
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrapping = true;
    TextOverflow overflow = TextOverflow::Overflow;
    TextAutoSize autoSize;
    Rect rect;  // local units, y up
};

class TextLayout {
public:
    // Fills out (emptied first, its storage reused). Without a font the result is empty.
    static void Layout(const ParsedText& text, const TextLayoutSettings& settings, TextInfo& out);
    // Width and height on one line per paragraph, at the settings' font size.
    static Vec2 PreferredSize(const ParsedText& text, const TextLayoutSettings& settings);
};

}  // namespace engine

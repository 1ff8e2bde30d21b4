#pragma once
// Reads a text with the game's rich-text tags into a flat list of characters, sprites and line
// breaks, each carrying the style in force where it stands:
//   <sprite=N>  <sprite name=X>  <size=N> </size>  <color=name> <color=#RRGGBB> <color=#RRGGBBAA>
//   </color>  <b> </b>  <s> </s>  <br>
// A tag left open runs to the end of the text; anything else in angle brackets (an unknown or
// malformed tag) is shown as written; with rich text off every character is shown as written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

enum class TextElementKind : std::uint8_t { Character, Sprite, LineBreak };

struct TextElement {
    TextElementKind kind = TextElementKind::Character;
    char32_t character = 0;  // '\n' for a line break, U+FFFC for a sprite
    int sprite = -1;         // index into ParsedText::sprites
    float size = -1.0f;      // from <size=N>; negative: the text's own size
    bool hasColor = false;   // from <color=...>
    Color32 color;
    bool bold = false;
    bool strikethrough = false;
    int sourceIndex = 0;  // byte offset in the source text
};

// A sprite asked for by index (name empty) or by name (index -1).
struct TextSpriteRef {
    int index = -1;
    std::string name;
};

struct ParsedText {
    std::vector<TextElement> elements;
    std::vector<TextSpriteRef> sprites;
    void Clear() {
        elements.clear();
        sprites.clear();
    }
};

class RichTextParser {
public:
    static constexpr char32_t kSpriteCharacter = 0xFFFC;

    // Fills out (emptied first, its storage reused).
    static void Parse(std::string_view text, bool richText, ParsedText& out);
    static ParsedText Parse(std::string_view text, bool richText);

    // The colours <color=name> knows, by name in any letter case.
    static bool NamedColor(std::string_view name, Color32& out);
    // "#RRGGBB" or "#RRGGBBAA" (hex digits in either case).
    static bool HexColor(std::string_view text, Color32& out);
};

}  // namespace engine

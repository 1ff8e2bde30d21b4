#pragma once
// The laid-out form of a text: one entry per character, the lines, and the quads to draw in
// sub-meshes (one per font, plus one for inline sprites). Positions are in the text's local
// units, y up, relative to the same origin as its rect.
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Font;

struct TextGlyph {
    char32_t character = 0;  // U+FFFC for a sprite, '\n' for a line break
    bool visible = false;    // drawn: not white space, not a break, not truncated
    bool isSprite = false;
    bool missing = false;  // no font of the chain has it; drawn as the missing-glyph box
    bool bold = false;
    bool strikethrough = false;
    int vertexIndex = -1;   // first of its four vertices in its sub-mesh; -1 when not drawn
    int subMeshIndex = -1;  // -1 when not drawn
    int lineNumber = 0;
    int spriteIndex = -1;  // the sprite's index in the sheet (-1 when the sheet lacks it)
    int spriteName = -1;   // index into TextInfo::spriteNames (-1 for characters)
    int sourceIndex = 0;   // byte offset in the source text
    float pointSize = 0.0f;
    float origin = 0.0f;  // pen x where the glyph starts
    float baseline = 0.0f;
    float advance = 0.0f;
    Rect bounds;  // the glyph's box
    Color32 color;
    const Font* font = nullptr;  // the font it is drawn with (nullptr for sprites)

    float aspectRatio() const { return bounds.height > 0.0f ? bounds.width / bounds.height : 0.0f; }
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0.0f;  // without trailing white space
    float height = 0.0f;
    float top = 0.0f;
    float baseline = 0.0f;
    bool visible = true;  // false when truncated
};

// A font's (or the sprites') quads. Vertices of a glyph: bottom-left, top-left, top-right,
// bottom-right; colours parallel to the vertices; glyphs[q] is the glyph index of quad q.
struct TextSubMesh {
    const Font* font = nullptr;
    bool sprites = false;
    std::vector<Vec3> vertices;
    std::vector<Color32> colors;
    std::vector<int> glyphs;
};

struct TextStrike {
    Vec2 from;
    Vec2 to;
    float thickness = 0.0f;
    Color32 color;
};

struct TextInfo {
    std::vector<TextGlyph> glyphs;
    std::vector<TextLine> lines;
    std::vector<TextSubMesh> subMeshes;
    std::vector<TextStrike> strikethroughs;
    std::vector<std::string> spriteNames;
    std::vector<char32_t> missingCharacters;  // each once, in order of first use
    float fontSize = 0.0f;                    // after auto-size
    float preferredWidth = 0.0f;              // on one line per paragraph (no wrapping)
    float preferredHeight = 0.0f;             // wrapped at the rect's width when wrapping is on
    float renderedWidth = 0.0f;               // of the lines shown
    float renderedHeight = 0.0f;
    // Sub-mesh storage kept between layouts so a live text re-lays out without allocating
    // (not part of the result).
    std::vector<TextSubMesh> spareSubMeshes;

    int glyphCount() const { return static_cast<int>(glyphs.size()); }
    int lineCount() const { return static_cast<int>(lines.size()); }
    // Empties every list, keeping their storage.
    void Clear();
};

}  // namespace engine

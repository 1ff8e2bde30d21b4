#pragma once
// Every palette and sprite read from the art sources, and their resolution into pictures:
// palettes with the ones they extend, recolours with their bases (which may live in any file),
// frames split into their own sprites. Names are global across files.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/artc/ArtImage.h"

namespace artc {

struct SourcePlace {
    std::string file;
    int line = 0;
};

struct PaletteEntry {
    char key = 0;
    Rgba colour;
    int line = 0;
};

struct PaletteSource {
    std::string name;
    std::string base;  // the palette it extends, or empty
    SourcePlace place;
    std::vector<PaletteEntry> entries;
};

// One grid row as it stands in the file, its indentation removed.
struct GridRow {
    std::string text;
    int line = 0;
    int column = 1;  // the column of text[0] in its line, from 1
};
using Grid = std::vector<GridRow>;

// Pixels from the grid's bottom-left corner, x right and y up.
struct Pivot {
    float x = 0;
    float y = 0;
};

struct SpriteSource {
    std::string name;
    SourcePlace place;
    std::string atlas;
    float pixelsPerUnit = 16;
    int frames = 0;  // 0: one sprite called `name`; else name_0 .. name_{frames-1}
    std::optional<Pivot> pivot;
    // A drawn sprite: its palette and one grid per frame.
    std::string palette;
    int paletteLine = 0;  // where that palette was chosen
    std::vector<Grid> grids;
    // A recolour: the base it copies, the character swaps, the palette it reads through.
    std::string base;
    std::vector<std::pair<char, char>> map;
    std::string recolorPalette;

    bool isRecolor() const { return !base.empty(); }
};

// A finished sprite picture.
struct ArtSprite {
    std::string name;
    std::string atlas;
    ArtImage image;
    Pivot pivot;
    float pixelsPerUnit = 16;
    SourcePlace place;
};

class ArtBook {
public:
    void AddPalette(PaletteSource palette) { palettes_.push_back(std::move(palette)); }
    void AddSprite(SpriteSource sprite) { sprites_.push_back(std::move(sprite)); }
    const std::vector<PaletteSource>& palettes() const { return palettes_; }
    const std::vector<SpriteSource>& sprites() const { return sprites_; }

    // Every sprite in source order (frames in order). The first fault throws ArtError naming
    // its file and line: repeated or unknown palettes, palettes extending in a circle,
    // characters missing from the palette, repeated sprite names, unknown or circular recolour
    // bases, pivots outside the sprite.
    std::vector<ArtSprite> Resolve() const;

private:
    std::vector<PaletteSource> palettes_;
    std::vector<SpriteSource> sprites_;
};

}  // namespace artc

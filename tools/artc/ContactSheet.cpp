/*
 * Draws the sheet in two passes: the first gives each sprite a cell and finds the height, the
 * second paints. The picture can only be created between them, once the last row is known. Cells
 * and sprites share their index.
 */
#include "tools/artc/ContactSheet.h"

#include <algorithm>
#include <string>

#include "tools/artc/PixelFont.h"

namespace artc {

namespace {

constexpr Rgba kBackground{38, 36, 46, 255};
constexpr Rgba kCheckerLight{207, 207, 214, 255};
constexpr Rgba kCheckerDark{169, 169, 180, 255};
constexpr Rgba kText{240, 240, 240, 255};
// In sheet pixels, so one square spans two sprite pixels at scale 4.
constexpr int kChecker = 8;

struct Cell {
    int x = 0, y = 0, width = 0, height = 0;
};

// Counts squares from the picture's own corner. It writes through the checked at(), so the area
// must lie inside the sheet.
void Checker(ArtImage& sheet, int x, int y, int width, int height) {
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            sheet.at(x + px, y + py) = ((px / kChecker + py / kChecker) % 2 == 0) ? kCheckerLight : kCheckerDark;
}

}  // namespace

ArtImage ContactSheet::Draw(const PackedAtlas& atlas) {
    const std::string title = atlas.name + " (" + std::to_string(atlas.image.width()) + " x " +
                              std::to_string(atlas.image.height()) + ", " + std::to_string(atlas.sprites.size()) +
                              " sprites)";
    int width = std::max(kMaxWidth, PixelFont::TextWidth(title) + 2 * kMargin);
    // The sheet takes the widest picture or name plus both margins, so every cell fits on a row.
    for (const PlacedSprite& p : atlas.sprites)
        width = std::max(width, std::max(p.sprite.image.width() * kScale, PixelFont::TextWidth(p.sprite.name)) + 2 * kMargin);

    // Flow the cells left to right, wrapping at the sheet's width.
    std::vector<Cell> cells;
    int x = kMargin, y = kMargin + PixelFont::kLineHeight + kGap, row = 0;
    for (const PlacedSprite& p : atlas.sprites) {
        Cell c;
        c.width = std::max(p.sprite.image.width() * kScale, PixelFont::TextWidth(p.sprite.name));
        // A 16 x 16 sprite takes 64 + 4 + 10 = 78 pixels: picture, gap and name. The gap of 4 must
        // match the one used when the name is drawn.
        c.height = p.sprite.image.height() * kScale + 4 + PixelFont::kLineHeight;
        if (x > kMargin && x + c.width + kMargin > width) {
            x = kMargin;
            y += row + kGap;
            row = 0;
        }
        c.x = x;
        c.y = y;
        x += c.width + kGap;
        row = std::max(row, c.height);
        cells.push_back(c);
    }
    ArtImage sheet(width, y + row + kMargin, kBackground);
    PixelFont::Draw(sheet, kMargin, kMargin, title, kText);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const ArtImage& img = atlas.sprites[i].sprite.image;
        const Cell& c = cells[i];
        const int w = img.width() * kScale, h = img.height() * kScale;
        // Centres the picture when the name is wider; the name itself starts at the cell's left
        // edge.
        const int sx = c.x + (c.width - w) / 2;
        Checker(sheet, sx, c.y, w, h);
        sheet.BlendScaled(img, sx, c.y, kScale);
        PixelFont::Draw(sheet, c.x, c.y + h + 4, atlas.sprites[i].sprite.name, kText);
    }
    return sheet;
}

}  // namespace artc

#pragma once
// A tiny bitmap font for the contact sheets: 5 x 7 pixel glyphs (lowercase descenders reach two
// rows lower), drawn without any font library so the build needs no display. Characters it
// lacks are drawn as a box.
#include <string_view>

#include "tools/artc/ArtImage.h"

namespace artc {

class PixelFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kAdvance = 6;
    static constexpr int kLineHeight = 10;  // cap height 7 and descenders 2, plus a pixel apart

    static int TextWidth(std::string_view text, int scale = 1);
    // Draws text with its top-left corner at (x, y); pixels outside the image are dropped.
    static void Draw(ArtImage& image, int x, int y, std::string_view text, Rgba colour, int scale = 1);
};

}  // namespace artc

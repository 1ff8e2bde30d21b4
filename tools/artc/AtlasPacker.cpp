/*
 * Arranges an atlas's sprites on shelves and copies them into one picture. Pack sorts indices, not
 * sprites, has Shelves lay them out at several widths, and keeps the best layout. Positions are
 * stored by source index, so the sorting does not show in the result's order.
 */
#include "tools/artc/AtlasPacker.h"

#include <algorithm>
#include <numeric>

#include "tools/artc/ArtError.h"

namespace artc {

namespace {

struct Layout {
    int width = 0;
    int height = 0;
    std::vector<std::pair<int, int>> at;  // per sprite, in source order
};

// Shelves, tallest sprites first: rows of sprites left to right, each row as tall as its first.
Layout Shelves(const std::vector<ArtSprite>& sprites, const std::vector<std::size_t>& order, int width) {
    constexpr int p = AtlasPacker::kPadding;
    Layout l;
    l.width = width;
    l.at.resize(sprites.size());
    // Starting at the padding and adding it after each sprite leaves one pixel at the edges and
    // one, shared, between neighbours.
    int x = p, y = p, shelf = 0;
    for (std::size_t i : order) {
        const ArtImage& img = sprites[i].image;
        // The first sprite of a shelf is placed without a width test, which avoids an empty shelf.
        if (x > p && x + img.width() + p > width) {
            y += shelf + p;
            x = p;
            shelf = 0;
        }
        l.at[i] = {x, y};
        x += img.width() + p;
        shelf = std::max(shelf, img.height());
    }
    l.height = y + shelf + p;
    return l;
}

}  // namespace

PackedAtlas AtlasPacker::Pack(const std::string& name, std::vector<ArtSprite> sprites) {
    std::vector<std::size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so sprites of equal size keep their source order and the same input gives the same
    // atlas.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const ArtImage& ia = sprites[a].image;
        const ArtImage& ib = sprites[b].image;
        if (ia.height() != ib.height()) return ia.height() > ib.height();
        return ia.width() > ib.width();
    });
    int widest = 0;
    long long area = 0;
    for (const ArtSprite& s : sprites) {
        widest = std::max(widest, s.image.width());
        area += static_cast<long long>(s.image.width() + kPadding) * (s.image.height() + kPadding);
    }
    // Try power-of-two widths from the narrowest that takes the widest sprite; keep the one with
    // the least area, and of equal areas the squarer one.
    int width = 16;
    while (width < widest + 2 * kPadding || static_cast<long long>(width) * width < area / 4) width *= 2;
    Layout best;
    // Ten 16 x 16 sprites start at width 32, giving 32 x 171, then 64 x 69 and 128 x 35. The last
    // is no taller than wide and ends the search; 64 x 69 wins with 4416 pixels.
    for (; width <= kMaxSize; width *= 2) {
        Layout l = Shelves(sprites, order, width);
        const bool squareEnough = l.height <= width;  // wider only gets wider
        const long long a = static_cast<long long>(l.width) * l.height;
        const long long b = static_cast<long long>(best.width) * best.height;
        if (best.width == 0 || a < b || (a == b && std::max(l.width, l.height) < std::max(best.width, best.height)))
            best = std::move(l);
        if (squareEnough) break;
    }
    // The width stays 0 if even the starting width was above the limit.
    if (best.width == 0 || best.height > kMaxSize || best.width > kMaxSize) {
        const SourcePlace& at = sprites.empty() ? SourcePlace{} : sprites.front().place;
        throw ArtError(at.file, at.line, "atlas '" + name + "' does not fit in " + std::to_string(kMaxSize) + " x " +
                                             std::to_string(kMaxSize) + " pixels");
    }
    PackedAtlas out;
    out.name = name;
    out.image = ArtImage(best.width, best.height);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const auto [x, y] = best.at[i];
        // Copy the pixels before the next line moves the sprite away.
        out.image.Copy(sprites[i].image, x, y);
        out.sprites.push_back({std::move(sprites[i]), x, y});
    }
    return out;
}

}  // namespace artc

/*
 * Keeps the pixels in one row-major vector and does the drawing that atlases and contact sheets
 * are built from. The drawing methods reach pixels through the checked at(), so each first works
 * out which target pixels lie inside the picture and skips the rest. Copy replaces pixels, alpha
 * included, while BlendScaled mixes them through Mix.
 */
#include "tools/artc/ArtImage.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace artc {

namespace {

// Adding 127 before dividing rounds to the nearest value: 200 over 100 at alpha 130 is 38500 / 255
// = 150.98, which gives 151 where plain division gives 150.
std::uint8_t Mix(std::uint8_t over, std::uint8_t under, unsigned alpha) {
    return static_cast<std::uint8_t>((over * alpha + under * (255u - alpha) + 127u) / 255u);
}

}  // namespace

ArtImage::ArtImage(int width, int height, Rgba fill) : width_(width), height_(height) {
    // Must come before the casts below, where a negative size would turn into a huge one.
    if (width < 0 || height < 0)
        throw std::invalid_argument("an image cannot be " + std::to_string(width) + " x " + std::to_string(height));
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

Rgba& ArtImage::at(int x, int y) { return const_cast<Rgba&>(static_cast<const ArtImage&>(*this).at(x, y)); }

const Rgba& ArtImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                                std::to_string(width_) + " x " + std::to_string(height_) + " image");
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void ArtImage::Copy(const ArtImage& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx >= 0 && dy >= 0 && dx < width_ && dy < height_) at(dx, dy) = src.at(sx, sy);
        }
}

void ArtImage::BlendScaled(const ArtImage& src, int x, int y, int scale) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            const Rgba over = src.at(sx, sy);
            if (over.a == 0) continue;
            for (int py = 0; py < scale; ++py)
                for (int px = 0; px < scale; ++px) {
                    const int dx = x + sx * scale + px, dy = y + sy * scale + py;
                    if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
                    Rgba& under = at(dx, dy);
                    const unsigned a = over.a;
                    // Coverage adds up: alpha 128 over 128 gives 128 + 128 * 127 / 255 = 191, and
                    // over an opaque pixel it stays 255.
                    under = {Mix(over.r, under.r, a), Mix(over.g, under.g, a), Mix(over.b, under.b, a),
                             static_cast<std::uint8_t>(a + under.a * (255u - a) / 255u)};
                }
        }
}

void ArtImage::Fill(int x, int y, int width, int height, Rgba colour) {
    // Clipping both ends makes a rectangle that is wholly outside an empty loop. With x = -2 and
    // width = 5, columns 0 to 2 are filled.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) at(px, py) = colour;
}

}  // namespace artc

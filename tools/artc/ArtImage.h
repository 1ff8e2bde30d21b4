#pragma once
// An RGBA8 picture with straight alpha, rows stored from the top as they are drawn in the
// sources and written to PNG. (The engine counts rows from the bottom; the atlas JSON converts.)
#include <cstdint>
#include <vector>

namespace artc {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

class ArtImage {
public:
    ArtImage() = default;
    // Sizes below zero throw std::invalid_argument.
    ArtImage(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<Rgba>& pixels() const { return pixels_; }

    // Checked: outside the picture throws std::out_of_range.
    Rgba& at(int x, int y);
    const Rgba& at(int x, int y) const;

    // Copies src with its top-left corner at (x, y), replacing what is there. Pixels that fall
    // outside are dropped.
    void Copy(const ArtImage& src, int x, int y);
    // Draws src enlarged `scale` times at (x, y), blended over what is there by its alpha.
    void BlendScaled(const ArtImage& src, int x, int y, int scale);
    // Fills the rectangle (clipped to the picture).
    void Fill(int x, int y, int width, int height, Rgba colour);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

}  // namespace artc

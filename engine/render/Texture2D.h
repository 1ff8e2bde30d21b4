#pragma once
// A 2D texture whose pixels always live on the CPU. Row 0 is the bottom row, so pixel (x, y)
// matches sprite rects, which are measured from the bottom-left. Apply() hands the pixels to
// the back end (it re-uploads when version() changed); headless nothing is uploaded and the
// pixels stay readable. No mipmaps are made.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class TextureFormat {
    RGBA8,  // four bytes a pixel
    R8,     // one byte a pixel: the red channel
};

enum class FilterMode { Point, Bilinear };

class Texture2D {
public:
    // Width and height from 1 to kMaxSize, else std::invalid_argument. Pixels start as zero
    // (transparent black).
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    static constexpr int kMaxSize = 16384;

    // Reads a PNG file (any colour type libpng understands) as RGBA8 with Point filtering.
    // Throws std::runtime_error naming the file when it is missing or not a PNG.
    static std::shared_ptr<Texture2D> LoadPNG(const std::filesystem::path& file);
    // The same from bytes in memory; `name` is used for the texture and in errors.
    static std::shared_ptr<Texture2D> DecodePNG(std::span<const std::uint8_t> bytes, const std::string& name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode) { filter_ = mode; }

    // Checked: x, y outside the texture throw std::out_of_range. An R8 pixel reads (r, 0, 0, 1).
    Color GetPixel(int x, int y) const;
    // Every pixel, row by row from the bottom.
    std::vector<Color> GetPixels() const;
    // Channels are clamped to 0..1 and rounded to a byte; R8 keeps only red. Checked like GetPixel.
    void SetPixel(int x, int y, Color c);
    // width * height colours, row by row from the bottom; another count throws std::invalid_argument.
    void SetPixels(std::span<const Color> colors);
    // Every pixel's bytes at once, laid out as data() reads them; another size throws
    // std::invalid_argument.
    void SetPixelData(std::span<const std::uint8_t> bytes);
    // Publishes the pixels written since the last Apply.
    void Apply() { ++version_; }
    // Raised by every Apply (the back end compares it with what it uploaded).
    std::uint64_t version() const { return version_; }

    int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }
    // The raw bytes, row by row from the bottom (RGBA order for RGBA8).
    std::span<const std::uint8_t> data() const { return pixels_; }

private:
    std::size_t Offset(int x, int y) const;

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    FilterMode filter_ = FilterMode::Bilinear;
    std::uint64_t version_ = 0;
    std::vector<std::uint8_t> pixels_;
};

std::string ToText(TextureFormat format);

}  // namespace engine

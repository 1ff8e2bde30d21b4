/*
 * Stores pixels as one packed byte array and converts between bytes and float colours on access.
 * Single reads and writes go through one bounds-checked offset, and the bulk colour versions loop
 * over them. PNG loading reads the file into memory, and libpng then decodes straight into the
 * array. The setters leave the version alone, so a caller who writes pixels must call Apply before
 * version() shows a change.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::RoundHalfEven(Mathf::Clamp01(channel) * 255.0f));
}

// Dividing by 255 maps the highest byte to exactly 1, and ToByte turns each result back into the
// byte it came from.
float FromByte(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : width_(width), height_(height), format_(format) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
        throw std::invalid_argument("Texture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is outside 1.." + std::to_string(kMaxSize));
    // The check above must come first, as a negative side would turn into a huge size_t here.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                       static_cast<std::size_t>(bytesPerPixel()),
                   0);
}

std::size_t Texture2D::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                                std::to_string(width_) + " x " + std::to_string(height_) + " texture '" + name_ +
                                "'");
    // Pixel (2, 1) of an RGBA8 texture 4 wide starts at byte (1 * 4 + 2) * 4 = 24.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(bytesPerPixel());
}

Color Texture2D::GetPixel(int x, int y) const {
    const std::uint8_t* p = pixels_.data() + Offset(x, y);
    if (format_ == TextureFormat::R8) return {FromByte(p[0]), 0.0f, 0.0f, 1.0f};
    return {FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), FromByte(p[3])};
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(GetPixel(x, y));
    return out;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    std::uint8_t* p = pixels_.data() + Offset(x, y);
    p[0] = ToByte(c.r);
    // An R8 pixel is a single byte, so writing on would overwrite the pixels after it.
    if (format_ == TextureFormat::R8) return;
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // The count is checked before the first write, so a wrong one leaves the texture unchanged.
    if (colors.size() != count)
        throw std::invalid_argument("SetPixels got " + std::to_string(colors.size()) + " colours for " +
                                    std::to_string(count) + " pixels of texture '" + name_ + "'");
    std::size_t i = 0;
    // This is the order GetPixels returns, so its result can be passed back in as it is.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, colors[i++]);
}

void Texture2D::SetPixelData(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != pixels_.size())
        throw std::invalid_argument("SetPixelData got " + std::to_string(bytes.size()) + " bytes for " +
                                    std::to_string(pixels_.size()) + " of texture '" + name_ + "'");
    std::copy(bytes.begin(), bytes.end(), pixels_.begin());
}

std::shared_ptr<Texture2D> Texture2D::DecodePNG(std::span<const std::uint8_t> bytes, const std::string& name) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // This step reads only the header, which lets the size be checked before memory for the pixels
    // is allocated.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw std::runtime_error("Could not read the PNG image '" + name + "': " + image.message);
    // Set after the header is read, because libpng fills in the file's own format there, and
    // before the row stride, which is computed from it.
    image.format = PNG_FORMAT_RGBA;
    if (image.width < 1 || image.height < 1 || image.width > static_cast<png_uint_32>(kMaxSize) ||
        image.height > static_cast<png_uint_32>(kMaxSize)) {
        // After a successful start libpng holds memory of its own, so leaving before the finish
        // has to free it.
        png_image_free(&image);
        throw std::runtime_error("The PNG image '" + name + "' is " + std::to_string(image.width) + " x " +
                                 std::to_string(image.height) + ", outside 1.." + std::to_string(kMaxSize));
    }
    auto texture = std::make_shared<Texture2D>(static_cast<int>(image.width), static_cast<int>(image.height),
                                               TextureFormat::RGBA8);
    texture->SetName(name);
    texture->SetFilterMode(FilterMode::Point);
    // A negative stride makes libpng write the top row last, so row 0 ends up at the bottom.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, texture->pixels_.data(), stride, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("Could not decode the PNG image '" + name + "': " + message);
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Could not open the image file '" + file.string() + "'");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The full path is the name while decoding so that errors show it; afterwards only the stem
    // stays, so art/hero.png becomes hero.
    auto texture = DecodePNG(bytes, file.string());
    texture->SetName(file.stem().string());
    return texture;
}

std::string ToText(TextureFormat format) { return format == TextureFormat::RGBA8 ? "RGBA8" : "R8"; }

}  // namespace engine

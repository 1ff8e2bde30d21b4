/*
 * Turns an image into PNG bytes in memory through libpng's simplified write API. The same call
 * runs twice: without a buffer to learn the size, then into a vector of that size.
 */
#include "tools/artc/PngWriter.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace artc {

std::vector<std::uint8_t> PngWriter::Encode(const ArtImage& image) {
    if (image.empty()) throw std::runtime_error("an empty image cannot be written as PNG");
    static_assert(sizeof(Rgba) == 4, "pixels are packed RGBA bytes");
    png_image png;
    // Zeroing leaves the opaque pointer null, which libpng requires of a fresh png_image.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    const void* pixels = image.pixels().data();
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, nullptr))
        throw std::runtime_error(std::string("libpng could not size the image: ") + png.message);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels, 0, nullptr))
        throw std::runtime_error(std::string("libpng could not encode the image: ") + png.message);
    // The second call has put the number of bytes it wrote in size.
    out.resize(size);
    return out;
}

}  // namespace artc

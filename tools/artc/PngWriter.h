#pragma once
// Encodes an ArtImage as an 8-bit RGBA PNG (libpng).
#include <cstdint>
#include <vector>

#include "tools/artc/ArtImage.h"

namespace artc {

class PngWriter {
public:
    // Throws std::runtime_error when libpng fails or the image is empty.
    static std::vector<std::uint8_t> Encode(const ArtImage& image);
};

}  // namespace artc

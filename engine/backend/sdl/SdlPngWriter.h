#pragma once
// Encodes an SDL surface as a PNG (RGBA, 8 bits a channel) through libpng.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <SDL.h>

namespace engine {

class SdlPngWriter {
public:
    // The PNG bytes of the surface (any pixel format SDL can convert). Throws
    // std::runtime_error when the surface cannot be read or encoded.
    static std::vector<std::uint8_t> Encode(SDL_Surface* surface);
    // Writes the PNG, replacing the file atomically (a failed write leaves the old one).
    // Throws FileError / std::runtime_error with the reason.
    static void Write(SDL_Surface* surface, const std::filesystem::path& file);
};

}  // namespace engine

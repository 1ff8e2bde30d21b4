/*
 * Owns a surface and a software renderer that draws straight into its memory, so a finished frame
 * can be read back or saved without a window. PixelAt turns the engine's bottom-up rows into the
 * surface's top-down ones.
 */
#include "engine/backend/sdl/SdlOffscreen.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/backend/sdl/SdlPngWriter.h"

namespace engine {

SdlOffscreen::SdlOffscreen(int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw std::runtime_error("an off-screen image of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels cannot be made");
    // ARGB8888: the format SDL's software blitters are fastest with.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("the off-screen surface could not be made: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the surface is freed here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("the software renderer could not start: ") + SDL_GetError());
    }
}

SdlOffscreen::~SdlOffscreen() {
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

Color32 SdlOffscreen::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h)
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the image");
    SDL_LockSurface(surface_);
    // In an image 100 pixels high, y = 0 reads row 99. The pitch is the row's length in bytes and
    // may include padding.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch;
    Uint32 v;
    std::memcpy(&v, row + x * 4, 4);
    // The packed value is ARGB: 0xFF102030 gives red 0x10, green 0x20, blue 0x30 and alpha 0xFF.
    const Color32 c(static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
                    static_cast<std::uint8_t>(v >> 24));
    SDL_UnlockSurface(surface_);
    return c;
}

void SdlOffscreen::WritePng(const std::filesystem::path& file) const { SdlPngWriter::Write(surface_, file); }

}  // namespace engine

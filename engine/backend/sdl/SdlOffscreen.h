#pragma once
// An off-screen drawing target: an RGBA surface with SDL's software renderer on it. Needs no
// display and no video subsystem; screenshots, tests and the draw benchmark use it.
#include <filesystem>

#include <SDL.h>

#include "engine/math/Color32.h"

namespace engine {

class SdlOffscreen {
public:
    // Throws std::runtime_error when SDL cannot make the surface or renderer.
    SdlOffscreen(int width, int height);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    // The pixel at (x, y) counted from the BOTTOM-left, as the engine counts screen pixels.
    // Throws std::out_of_range outside the surface.
    Color32 PixelAt(int x, int y) const;
    // Writes the surface as a PNG (atomically replacing the file).
    void WritePng(const std::filesystem::path& file) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine

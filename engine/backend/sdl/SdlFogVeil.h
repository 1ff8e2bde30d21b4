#pragma once
// Draws a raw image whose material is "Custom/Fog": a veil of drifting pixel noise over its rect.
// The noise is made once; "_TimeOffset" moves it, "_TileScale" and "_PixelSize" size its pixels,
// and "_FogStrength" (the noise) and "_BaseColorStrength" (an even haze) set how thick it is.
#include <SDL.h>

namespace engine {

class Material;
class SdlDrawContext;

class SdlFogVeil {
public:
    static constexpr int kNoiseSize = 64;

    explicit SdlFogVeil(SdlDrawContext& context);
    ~SdlFogVeil();
    SdlFogVeil(const SdlFogVeil&) = delete;
    SdlFogVeil& operator=(const SdlFogVeil&) = delete;

    static bool IsFog(const Material* material);
    // pos: the rect's corners in pixels (bottom-left, top-left, top-right, bottom-right).
    void Draw(const Material& material, const SDL_FPoint pos[4], float alpha);

private:
    SDL_Texture* Noise();

    SdlDrawContext& ctx_;
    SDL_Texture* noise_ = nullptr;
};

}  // namespace engine

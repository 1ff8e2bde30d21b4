#pragma once
// The material step: a sprite renderer, Image or RawImage whose material names a shader with a
// drawer of its own is drawn by that drawer, reading the material's properties, instead of as
// a plain tinted quad. Each shader adds one drawer to the table in the source file.
#include <string_view>

#include <SDL.h>

#include "engine/math/Color.h"

namespace engine {

class Material;
class SdlDrawContext;

// What is drawn: the corners in pixels (bottom-left, top-left, top-right, bottom-right), the
// texture and its coordinates per corner (no texture: a solid quad) and the tint.
struct SdlShadedQuad {
    SDL_FPoint pos[4];
    SDL_FPoint uv[4];
    SDL_Texture* texture = nullptr;
    Color tint = Color::white();
};

class SdlShaderDrawers {
public:
    using Draw = void (*)(SdlDrawContext& ctx, const SdlShadedQuad& quad, const Material& material, float time);

    // The drawer of the material's shader; nullptr without a material, for a destroyed one and
    // for shaders drawn the plain way.
    static Draw Find(const Material* material);
    // Draws through the drawer when there is one; false (nothing drawn) otherwise.
    static bool TryDraw(SdlDrawContext& ctx, const SdlShadedQuad& quad, const Material* material, float time);
};

}  // namespace engine

/*
 * Recognises materials that use the fog shader and paints them in up to two translucent layers: an
 * even haze quad, then a repeating noise texture on top. Draw reads strengths, scale and time from
 * the material on each call, so no animation state is kept here. The only thing kept between calls
 * is the noise texture, built the first time a veil is needed. All quads go through the shared
 * draw context, whose renderer also creates the texture.
 */
#include "engine/backend/sdl/SdlFogVeil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/SdlDrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {
// The veil drifts along the wind, a little upward.
constexpr float kDriftX = 14.0f;
constexpr float kDriftY = 3.0f;
}  // namespace

SdlFogVeil::SdlFogVeil(SdlDrawContext& context) : ctx_(context) {}

// Must run while the renderer still exists, because SDL_DestroyRenderer frees its textures as
// well.
SdlFogVeil::~SdlFogVeil() {
    if (noise_) SDL_DestroyTexture(noise_);
}

// A null or destroyed material, or one without a shader, is simply not fog.
bool SdlFogVeil::IsFog(const Material* material) {
    return material && !material->IsDestroyed() && material->shader() && material->shader()->name() == Shader::kFog;
}

// If the texture cannot be created, noise_ stays null and the next call tries again.
SDL_Texture* SdlFogVeil::Noise() {
    if (noise_) return noise_;
    // Soft value noise: random cells, each blended with its neighbours so the veil has no grain.
    std::vector<float> cells(static_cast<std::size_t>(kNoiseSize * kNoiseSize));
    // The fixed seed gives the same pattern on every run; it must not be zero, or the xorshift
    // below would yield only zeros.
    std::uint32_t s = 0x9E3779B9u;
    for (float& c : cells) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        c = static_cast<float>(s % 1000u) / 999.0f;
    }
    std::vector<std::uint32_t> px(cells.size());
    for (int y = 0; y < kNoiseSize; ++y)
        for (int x = 0; x < kNoiseSize; ++x) {
            float sum = 0.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Neighbours wrap round the edges (x = 0 with dx = -1 reads column 63), so
                    // adjacent tiles join without a seam.
                    const int cx = (x + dx + kNoiseSize) % kNoiseSize, cy = (y + dy + kNoiseSize) % kNoiseSize;
                    sum += cells[static_cast<std::size_t>(cy * kNoiseSize + cx)];
                }
            const auto a = static_cast<std::uint32_t>(std::lround(std::clamp(sum / 9.0f, 0.0f, 1.0f) * 255.0f));
            // The noise lives in the alpha byte alone; the colour is constant.
            px[static_cast<std::size_t>(y * kNoiseSize + x)] = a << 24 | 0x00F4F2EEu;
        }
    noise_ = SDL_CreateTexture(ctx_.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kNoiseSize, kNoiseSize);
    if (noise_) {
        SDL_UpdateTexture(noise_, nullptr, px.data(), kNoiseSize * 4);
        SDL_SetTextureBlendMode(noise_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(noise_, SDL_ScaleModeNearest);
    }
    return noise_;
}

void SdlFogVeil::Draw(const Material& material, const SDL_FPoint pos[4], float alpha) {
    const float haze = std::clamp(material.GetFloat("_BaseColorStrength") * 8.0f, 0.0f, 1.0f) * alpha;
    const float veil = std::clamp(material.GetFloat("_FogStrength") * 6.0f, 0.0f, 1.0f) * alpha;
    if (haze <= 0.0f && veil <= 0.0f) return;
    const float left = std::min({pos[0].x, pos[1].x, pos[2].x, pos[3].x});
    const float right = std::max({pos[0].x, pos[1].x, pos[2].x, pos[3].x});
    const float top = std::min({pos[0].y, pos[1].y, pos[2].y, pos[3].y});
    const float bottom = std::max({pos[0].y, pos[1].y, pos[2].y, pos[3].y});
    if (haze > 0.0f) ctx_.DrawSolidQuad(pos, SDL_Color{236, 236, 240, static_cast<Uint8>(std::lround(haze * 255.0f))});
    SDL_Texture* tex = veil > 0.0f ? Noise() : nullptr;
    if (!tex) return;

    // One noise pixel is this many screen pixels; the noise repeats every tile.
    const Vec4 scale = material.GetVector("_TileScale");
    const float tileScale = scale.x > 0.0f ? scale.x : 0.2f;
    const float pixelSize = material.HasProperty("_PixelSize") ? material.GetFloat("_PixelSize") : 0.0625f;
    // With the defaults, 0.0625 / 0.2 * 16 gives 5 screen pixels per noise pixel and a tile of
    // 320. The lower clamp also keeps the loop steps below above zero.
    const float texel = std::clamp(pixelSize / tileScale * 16.0f, 1.0f, 32.0f);
    const float tile = texel * kNoiseSize;
    const float t = material.GetFloat("_TimeOffset");
    // Dropping whole tiles from the drift changes nothing visible, as the pattern repeats.
    const float ox = std::fmod(t * kDriftX, tile), oy = std::fmod(t * kDriftY, tile);
    const SDL_Color col{255, 255, 255, static_cast<Uint8>(std::lround(veil * 255.0f))};
    const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    // Starting one tile early covers the strip that the drift offset would otherwise leave bare.
    for (float y = top - tile + oy; y < bottom; y += tile)
        for (float x = left - tile + ox; x < right; x += tile) {
            const SDL_FPoint q[4] = {{x, y + tile}, {x, y}, {x + tile, y}, {x + tile, y + tile}};
            ctx_.DrawTextureQuad(tex, q, uv, col);
        }
}

}  // namespace engine

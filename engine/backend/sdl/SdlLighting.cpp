/*
 * Builds a light map the size of the output and multiplies the drawn world by it. Apply sums the
 * global lights into one ambient colour, clears the map to it, adds a quad for each visible point
 * light, then copies the map over the frame. The quads use round falloff textures, made on first
 * use for each inner/outer ratio step and kept. The draw context's batch is shared with other
 * drawing, so queued quads are flushed before each change of render target.
 */
#include "engine/backend/sdl/SdlLighting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/SdlDrawContext.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/Light2D.h"

namespace engine {

SdlLighting::SdlLighting(SdlDrawContext& context) : ctx_(context) {}

SdlLighting::~SdlLighting() {
    // SDL frees a renderer's textures along with the renderer, so this object must go while that
    // renderer still exists.
    if (map_) SDL_DestroyTexture(map_);
    for (SDL_Texture* t : falloff_)
        if (t) SDL_DestroyTexture(t);
}

SDL_Texture* SdlLighting::Falloff(int step) {
    step = std::clamp(step, 0, kFalloffSteps);
    // A texture that could not be made stays null here, so the next call for that step tries
    // again.
    if (falloff_[static_cast<std::size_t>(step)]) return falloff_[static_cast<std::size_t>(step)];
    const float inner = static_cast<float>(step) / static_cast<float>(kFalloffSteps);
    std::vector<Uint32> px(static_cast<std::size_t>(kFalloffSize) * kFalloffSize);
    const float half = kFalloffSize * 0.5f;
    for (int y = 0; y < kFalloffSize; ++y)
        for (int x = 0; x < kFalloffSize; ++x) {
            // Measured from pixel centres to keep the disc symmetric: x = 0 gives -0.992 and x =
            // 127 gives 0.992. The corners lie beyond 1 and stay transparent.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float d = std::sqrt(dx * dx + dy * dy);
            float a = 0.0f;
            if (d <= inner) {
                a = 1.0f;
            } else if (d < 1.0f) {
                // Smoothstep from 1 at the inner radius to 0 at the rim, so neither end shows a
                // hard ring. Step 8 has inner 0.5, so d = 0.75 gives t = 0.5, a = 0.5 and alpha
                // 128.
                const float t = (1.0f - d) / std::max(1e-4f, 1.0f - inner);
                a = t * t * (3.0f - 2.0f * t);
            }
            const auto alpha = static_cast<Uint32>(std::lround(a * 255.0f));
            px[static_cast<std::size_t>(y) * kFalloffSize + static_cast<std::size_t>(x)] = alpha << 24 | 0x00FFFFFFu;
        }
    SDL_Texture* t =
        SDL_CreateTexture(ctx_.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kFalloffSize, kFalloffSize);
    if (t) {
        SDL_UpdateTexture(t, nullptr, px.data(), kFalloffSize * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    falloff_[static_cast<std::size_t>(step)] = t;
    return t;
}

bool SdlLighting::EnsureMap(int w, int h) {
    if (map_ && mapW_ == w && mapH_ == h) return true;
    if (map_) SDL_DestroyTexture(map_);
    map_ = SDL_CreateTexture(ctx_.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    mapW_ = w;
    mapH_ = h;
    if (map_) SDL_SetTextureBlendMode(map_, SDL_BLENDMODE_MOD);
    return map_ != nullptr;
}

void SdlLighting::Apply(World& world, const Matrix4x4& worldToPixel, float pixelsPerUnit) {
    // Reset before the early returns, so lightCount() never reports an earlier frame's lights.
    lights_ = 0;
    world.scene().FindAll(found_);
    const std::vector<Light2D*>& lights = found_;
    Color ambient(0, 0, 0, 1);
    for (const Light2D* l : lights) {
        if (!l->isActiveAndEnabled()) continue;
        ++lights_;
        if (l->lightType == Light2DKind::Global) {
            // Colour alpha scales the intensity, and a negative intensity counts as zero. Global
            // lights add up: white ones at 0.3 and 0.4 give an ambient level of 0.7.
            const float k = std::max(0.0f, l->intensity) * l->color.a;
            ambient.r += l->color.r * k;
            ambient.g += l->color.g * k;
            ambient.b += l->color.b * k;
        }
    }
    if (lights_ == 0) return;
    const int w = ctx_.width(), h = ctx_.height();
    if (w <= 0 || h <= 0 || !EnsureMap(w, h)) return;

    SdlGeometryBatch& batch = ctx_.batch();
    // World quads still queued must reach the frame before the target changes, or they would land
    // in the light map.
    batch.Flush();
    SDL_Renderer* r = ctx_.renderer();
    SDL_SetRenderTarget(r, map_);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    // With no global light the map starts black, and the world shows only inside point lights.
    const SDL_Color amb = SdlDrawContext::ToSdl(Color(ambient.r, ambient.g, ambient.b, 1.0f));
    SDL_SetRenderDrawColor(r, amb.r, amb.g, amb.b, 255);
    SDL_RenderClear(r);

    for (const Light2D* l : lights) {
        if (!l->isActiveAndEnabled() || l->lightType != Light2DKind::Point) continue;
        const float outer = std::max(0.0f, l->pointLightOuterRadius) * pixelsPerUnit;
        if (outer <= 0.5f) continue;
        const float ratio = l->pointLightOuterRadius > 0.0f
                                ? std::clamp(l->pointLightInnerRadius / l->pointLightOuterRadius, 0.0f, 1.0f)
                                : 0.0f;
        // The ratio is rounded to sixteenths: inner 1 and outer 3 give 0.333 * 16 = 5.33, so step
        // 5.
        SDL_Texture* tex = Falloff(static_cast<int>(std::lround(ratio * kFalloffSteps)));
        if (!tex) continue;
        const SDL_FPoint c = SdlDrawContext::Project(worldToPixel, l->transform().position());
        const SDL_FPoint pos[4] = {{c.x - outer, c.y + outer}, {c.x - outer, c.y - outer}, {c.x + outer, c.y - outer},
                                   {c.x + outer, c.y + outer}};
        if (!ctx_.OnScreen(pos, 4)) continue;
        // Intensities above 1 add up in passes.
        float left = std::max(0.0f, l->intensity) * l->color.a;
        // Each pass carries a strength of at most 1 in the colour's alpha, so 2.5 is drawn as 1, 1
        // and 0.5.
        while (left > 0.0f) {
            const float k = std::min(1.0f, left);
            left -= k;
            const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            batch.Use(tex, SDL_BLENDMODE_ADD);
            batch.Quad(pos, uv, SdlDrawContext::ToSdl(Color(l->color.r, l->color.g, l->color.b, k)));
        }
    }
    batch.Flush();
    SDL_SetRenderTarget(r, nullptr);
    // The world times the light map.
    SDL_SetTextureBlendMode(map_, SDL_BLENDMODE_MOD);
    SDL_RenderCopy(r, map_, nullptr, nullptr);
    batch.Use(nullptr, SDL_BLENDMODE_BLEND);
}

}  // namespace engine

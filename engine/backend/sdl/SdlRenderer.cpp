/*
 * Runs the passes of a frame in a fixed order over one shared draw context: clear, world, lights,
 * interface. The lights multiply what is already drawn, so the interface comes after them and
 * keeps its full brightness. The counters are reset at the start and collected into stats_ at the
 * end.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/backend/sdl/SdlCanvasDrawer.h"
#include "engine/backend/sdl/SdlDrawContext.h"
#include "engine/backend/sdl/SdlLighting.h"
#include "engine/backend/sdl/SdlWorldDrawer.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

// The context is declared before the drawers that keep a reference to it, so it is built first and
// destroyed last.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      ctx_(std::make_unique<SdlDrawContext>(renderer)),
      world_(std::make_unique<SdlWorldDrawer>(*ctx_)),
      lighting_(std::make_unique<SdlLighting>(*ctx_)),
      canvases_(std::make_unique<SdlCanvasDrawer>(*ctx_)) {}

// Defined here because the header only forward-declares the types these unique_ptrs delete.
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render(World& world) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    ctx_->SetOutputSize(w, h);
    ctx_->quads = 0;
    ctx_->batch().ResetStats();
    ctx_->batch().SetClip(nullptr);
    const SDL_Color c = SdlDrawContext::ToSdl(clear_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);

    // With no main camera the sprite, tile and light counts stay zero, and the interface is still
    // drawn.
    stats_ = Stats{};
    // A failing pass is logged and the rest of the frame still draws.
    if (Camera* camera = Camera::Main()) {
        Guard("SdlRenderer.DrawWorld() : Error, ", [&] { world_->Draw(world, *camera); });
        // Apply needs the matrix and scale that the world pass has just set. If it fails midway
        // the light map may still be the target, so drawing is pointed back at the frame.
        if (!Guard("SdlRenderer.DrawLights() : Error, ", [&] {
                lighting_->Apply(world, world_->worldToPixel(), world_->pixelsPerUnit());
            }))
            SDL_SetRenderTarget(renderer_, nullptr);
        stats_.sprites = world_->sprites;
        stats_.tiles = world_->tiles;
        stats_.lights = lighting_->lightCount();
    }
    Guard("SdlRenderer.DrawInterface() : Error, ", [&] { canvases_->Draw(world); });
    // Quads still queued must be drawn before the draw calls are read.
    ctx_->batch().Flush();
    ctx_->batch().SetClip(nullptr);
    stats_.widgets = canvases_->widgets;
    stats_.quads = ctx_->quads;
    stats_.drawCalls = ctx_->batch().drawCalls();
    // Now and then, free the textures of assets that are gone.
    if (++frames_ % 600 == 0) ctx_->textures().Sweep();
}

}  // namespace engine

#pragma once
// Draws one frame of a world into an SDL renderer (a window's, or a software renderer on a
// surface): the world through the main camera, the light map over it, then the interface.
// It does not present; the window or the screenshot does.
#include <memory>

#include <SDL.h>

#include "engine/math/Color.h"

namespace engine {

class SdlCanvasDrawer;
class SdlDrawContext;
class SdlLighting;
class SdlWorldDrawer;
class World;

class SdlRenderer {
public:
    struct Stats {
        int sprites = 0;
        int tiles = 0;
        int widgets = 0;
        int quads = 0;
        int drawCalls = 0;
        int lights = 0;
    };

    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to the background colour and draws the frame at the renderer's output size.
    void Render(World& world);

    // What shows where nothing is drawn.
    Color clearColor() const { return clear_; }
    void SetClearColor(Color c) { clear_ = c; }

    const Stats& stats() const { return stats_; }
    SDL_Renderer* sdl() const { return renderer_; }
    SdlDrawContext& context() { return *ctx_; }

private:
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlDrawContext> ctx_;
    std::unique_ptr<SdlWorldDrawer> world_;
    std::unique_ptr<SdlLighting> lighting_;
    std::unique_ptr<SdlCanvasDrawer> canvases_;
    Color clear_ = Color(0.0f, 0.0f, 0.0f, 1.0f);
    Stats stats_;
    int frames_ = 0;
};

}  // namespace engine

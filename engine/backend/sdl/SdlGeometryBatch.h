#pragma once
// Collects textured, coloured triangles that share one texture, blend mode and clip, and hands
// them to SDL_RenderGeometry in one call. Everything the back end draws goes through here, so
// a frame makes few draw calls and, once warm, no allocations.
#include <vector>

#include <SDL.h>

namespace engine {

class SdlGeometryBatch {
public:
    explicit SdlGeometryBatch(SDL_Renderer* renderer);

    SDL_Renderer* renderer() const { return renderer_; }

    // Changing the texture (nullptr: solid colour) or the blend mode draws what is pending.
    void Use(SDL_Texture* texture, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    // Corners in order around the quad (e.g. bottom-left, top-left, top-right, bottom-right),
    // each with its texture coordinate and colour.
    void Quad(const SDL_FPoint pos[4], const SDL_FPoint uv[4], const SDL_Color color[4]);
    void Quad(const SDL_FPoint pos[4], const SDL_FPoint uv[4], SDL_Color color);
    void Triangle(const SDL_FPoint pos[3], const SDL_FPoint uv[3], SDL_Color color);
    // Draws what is pending.
    void Flush();
    // Clip in renderer pixels (nullptr: none); draws what is pending first when it changes.
    void SetClip(const SDL_Rect* clip);

    int drawCalls() const { return drawCalls_; }
    void ResetStats() { drawCalls_ = 0; }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    bool clipped_ = false;
    SDL_Rect clip_{};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
};

}  // namespace engine

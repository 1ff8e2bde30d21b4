#pragma once
// 2D lights as darkness: when the scene has lights, the world is multiplied by a light map —
// the global lights' colour as the ambient level, with every point light added on top as a
// disc that is full inside its inner radius and fades out to its outer radius. A scene with
// no lights is drawn fully lit.
#include <array>
#include <vector>

#include <SDL.h>

#include "engine/math/Matrix4x4.h"

namespace engine {

class Light2D;
class SdlDrawContext;
class World;

class SdlLighting {
public:
    // Inner/outer radius ratios get one falloff image per step.
    static constexpr int kFalloffSteps = 16;
    static constexpr int kFalloffSize = 128;

    explicit SdlLighting(SdlDrawContext& context);
    ~SdlLighting();
    SdlLighting(const SdlLighting&) = delete;
    SdlLighting& operator=(const SdlLighting&) = delete;

    // Darkens what is drawn so far; nothing when the scene has no active, enabled light.
    void Apply(World& world, const Matrix4x4& worldToPixel, float pixelsPerUnit);

    int lightCount() const { return lights_; }

private:
    SDL_Texture* Falloff(int step);
    bool EnsureMap(int w, int h);

    SdlDrawContext& ctx_;
    SDL_Texture* map_ = nullptr;
    int mapW_ = 0, mapH_ = 0;
    std::array<SDL_Texture*, kFalloffSteps + 1> falloff_{};
    std::vector<Light2D*> found_;  // the scene's lights, kept between frames
    int lights_ = 0;
};

}  // namespace engine

#pragma once
// Draws the world through the main camera: every renderer of the draw order back to front
// (tilemaps cell by cell with colours, transforms and animation frames; sprites with flips,
// tints and masks, reflections only over water; lines; particles; world texts).
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/SdlWaterMask.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3.h"
#include "engine/render/DrawOrder.h"

namespace engine {

class Camera;
class LineRenderer;
class RichText;
class SdlDrawContext;
class SpriteRenderer;
class Tilemap;
class TilemapRenderer;
class World;

class SdlWorldDrawer {
public:
    explicit SdlWorldDrawer(SdlDrawContext& context);

    // World space to renderer pixels (origin top-left, y down) for a camera and an output size.
    static Matrix4x4 WorldToPixel(const Camera& camera, int width, int height);

    void Draw(World& world, const Camera& camera);

    const Matrix4x4& worldToPixel() const { return worldToPixel_; }
    const SdlWaterMask& waterMask() const { return water_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // Frame statistics.
    int sprites = 0;
    int tiles = 0;

private:
    void DrawSprite(SpriteRenderer& r);
    void DrawTilemap(TilemapRenderer& r);
    void DrawLine(LineRenderer& r);
    void DrawParticles(ParticleEmitter& e);
    void DrawWorldText(RichText& t);
    void CollectMask(const Renderer& mask);

    SdlDrawContext& ctx_;
    SdlWaterMask water_;
    Matrix4x4 worldToPixel_ = Matrix4x4::identity();
    float pixelsPerUnit_ = 1.0f;
    std::vector<DrawOrder::Entry> entries_;
    std::vector<SDL_Rect> masks_;      // pixel boxes of the frame's sprite masks
    std::vector<SDL_Rect> clipParts_;  // scratch for inside/outside clipping
    std::vector<SDL_Rect> clipScratch_;
    std::vector<Particle> particles_;
};

}  // namespace engine

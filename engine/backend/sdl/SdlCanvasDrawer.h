#pragma once
// Draws the interface from the UI module's draw list, back to front: images (simple, or filled
// horizontally, vertically or radially; sliced images draw simple as sprites carry no borders),
// raw images through their uv rect, and texts, each faded by its canvas groups. Overlay
// canvases are in screen pixels; camera-space and world-space ones go through their camera.
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/math/Matrix4x4.h"
#include "engine/ui/UiWorld.h"

namespace engine {

class Image;
class RawImage;
class SdlDrawContext;
class World;

class SdlFogVeil;

class SdlCanvasDrawer {
public:
    explicit SdlCanvasDrawer(SdlDrawContext& context);
    ~SdlCanvasDrawer();

    // Draws every canvas graphic of the world.
    void Draw(World& world);

    // Frame statistics.
    int widgets = 0;

private:
    void DrawImage(const Image& image, const UiDrawItem& item, const Matrix4x4& toPixel);
    void DrawRawImage(const RawImage& image, const UiDrawItem& item, const Matrix4x4& toPixel);
    // The part of the rect a radial fill covers, as a fan of triangles in rect fractions.
    void RadialFan(int method, int origin, bool clockwise, float amount);

    SdlDrawContext& ctx_;
    std::unique_ptr<SdlFogVeil> fog_;
    std::vector<UiDrawItem> items_;
    std::vector<SDL_FPoint> fan_;  // fractions of the rect: centre, then the outline
};

}  // namespace engine

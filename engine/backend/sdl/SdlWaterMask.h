#pragma once
// Reflections drawn only over water. The game publishes a one-channel mask as the global
// texture "_WaterMaskTex", its place as "_WaterMaskRect" (origin x, origin y, width, height in
// world units) and the layer it masks as "_WaterMaskLayer". Sprite renderers on that layer,
// and those whose material uses "Custom/Reflection", are drawn only where the mask holds water
// (red above one half). Without a published mask no layer is masked (the layer comes with the
// mask) and renderers with the reflection material are not drawn.
//
// The mask is read into runs of water per row when its texture changes (Apply); a masked sprite
// is then cut, in world space, into the pieces that lie over those runs (rows with the same
// runs merged), each drawn with the sprite's own texture coordinates.
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec4.h"

namespace engine {

class SdlDrawContext;
class Shader;
class Sprite;
class SpriteRenderer;
class Texture2D;

class SdlWaterMask {
public:
    SdlWaterMask();

    // Reads what the game published; call once a frame before drawing.
    void Update();
    // A mask is published.
    bool active() const { return active_; }
    // Drawn through the mask: on the masked layer, or with a reflection material.
    bool Masks(const SpriteRenderer& r) const;
    // True when the mask holds water at the world point (false outside it or without one).
    bool WaterAt(float x, float y) const;
    // Draws the sprite (its local space mapped to the world by localToWorld) only over water.
    void DrawSprite(SdlDrawContext& ctx, const Sprite& sprite, const Matrix4x4& localToWorld,
                    const Matrix4x4& worldToPixel, bool flipX, bool flipY, Color tint);

    // Pieces drawn since the last Update (for tests and statistics).
    int pieces = 0;

private:
    struct Run {
        int from = 0;  // first column
        int to = 0;    // one past the last
        friend bool operator==(const Run&, const Run&) = default;
    };
    struct Vertex {
        float x, y, u, v;
    };
    void ReadRuns(const Texture2D& mask);
    void DrawPiece(SdlDrawContext& ctx, const Vertex (&quad)[4], const Matrix4x4& worldToPixel, SDL_Color color,
                   float x0, float y0, float x1, float y1);

    int textureId_;
    int rectId_;
    int layerId_;
    const Shader* reflection_;
    bool active_ = false;
    int layer_ = -1;
    Vec4 rect_;
    std::weak_ptr<Texture2D> texture_;
    std::uint64_t version_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<int> rowStart_;  // runs of row i: runs_[rowStart_[i] .. rowStart_[i + 1])
    std::vector<Run> runs_;
    std::vector<Run> row_, open_;  // scratch: the clipped runs of this row and of the rows merged so far
    std::vector<Vertex> poly_, next_;
};

}  // namespace engine

#pragma once
// What every drawing pass shares: the batch, the texture, placeholder and glyph caches, and
// the primitives built on them (a sprite through a matrix, a solid quad, a laid-out text).
// Positions handed in are SDL renderer pixels (origin top-left, y down); matrices map a
// component's local space to those pixels.
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/SdlGeometryBatch.h"
#include "engine/backend/sdl/SdlGlyphAtlas.h"
#include "engine/backend/sdl/SdlPlaceholderArt.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vec3.h"
#include "engine/render/Sprite.h"
#include "engine/text/TextInfo.h"

namespace engine {

class SdlDrawContext {
public:
    explicit SdlDrawContext(SDL_Renderer* renderer);

    SDL_Renderer* renderer() const { return renderer_; }
    SdlGeometryBatch& batch() { return batch_; }
    SdlTextureCache& textures() { return textures_; }
    SdlPlaceholderArt& placeholders() { return placeholders_; }
    SdlGlyphAtlas& glyphs() { return glyphs_; }

    // The output size in pixels, read at the start of each frame.
    int width() const { return width_; }
    int height() const { return height_; }
    void SetOutputSize(int w, int h) { width_ = w; height_ = h; }

    // The texture and texture coordinates of a sprite (placeholder art for a placeholder):
    // u0/u1 left/right, vTop/vBottom. False when there is nothing to draw it with. `opaque`
    // tells whether the texture has no transparent pixel.
    bool SpriteTexture(const Sprite& sprite, SDL_Texture*& texture, float& u0, float& vTop, float& u1,
                       float& vBottom, bool* opaque = nullptr);
    // The pixel corners (bottom-left, top-left, top-right, bottom-right, on whole pixels),
    // texture and coordinates of a sprite at its pivot through the matrix, mirrored by the
    // flips. False when there is nothing to draw it with.
    bool SpriteQuad(const Sprite& sprite, const Matrix4x4& localToPixel, bool flipX, bool flipY, SDL_FPoint pos[4],
                    SDL_FPoint uv[4], SDL_Texture*& texture, bool* opaque = nullptr);
    // The same corners where the matrix puts them, not rounded (any space the matrix maps to).
    bool SpriteCorners(const Sprite& sprite, const Matrix4x4& m, bool flipX, bool flipY, SDL_FPoint pos[4],
                       SDL_FPoint uv[4], SDL_Texture*& texture, bool* opaque = nullptr);
    // A sprite at its pivot through the matrix, mirrored by the flips, tinted.
    void DrawSprite(const Sprite& sprite, const Matrix4x4& localToPixel, bool flipX, bool flipY, Color tint);
    // A sprite stretched over a quad (bottom-left, top-left, top-right, bottom-right), showing
    // the part [fx0, fx1] x [fy0, fy1] of it (fractions from its bottom-left).
    void DrawSpriteQuad(const Sprite& sprite, const SDL_FPoint pos[4], const SDL_Color color[4], float fx0 = 0,
                        float fy0 = 0, float fx1 = 1, float fy1 = 1);
    // A texture stretched over a quad with texture coordinates given per corner.
    void DrawTextureQuad(SDL_Texture* texture, const SDL_FPoint pos[4], const SDL_FPoint uv[4], SDL_Color color);
    void DrawSolidQuad(const SDL_FPoint pos[4], SDL_Color color);
    void DrawSolidQuad(const SDL_FPoint pos[4], const SDL_Color color[4]);
    // A laid-out text's sub-meshes and strike-through bars, through the matrix from the text's
    // local space; alpha multiplies every colour.
    void DrawText(const TextInfo& info, const std::vector<TextSubMesh>& meshes, const Matrix4x4& localToPixel,
                  float alpha);

    // True when any part of the quad's box lies on the output.
    bool OnScreen(const SDL_FPoint* pos, int count) const;

    static SDL_Color ToSdl(Color c);
    static SDL_Color ToSdl(Color c, float alpha);
    static SDL_FPoint Project(const Matrix4x4& m, Vec3 p) {
        return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
                m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13]};
    }

    // Frame statistics.
    int quads = 0;

private:
    void DrawGlyphQuad(const TextGlyph& glyph, const Vec3* v, const Color32* c, const Matrix4x4& m, float scale,
                       float alpha);

    SDL_Renderer* renderer_;
    SdlGeometryBatch batch_;
    SdlTextureCache textures_;
    SdlPlaceholderArt placeholders_;
    SdlGlyphAtlas glyphs_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine

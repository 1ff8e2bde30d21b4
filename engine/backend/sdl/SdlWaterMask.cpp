/*
 * Cuts sprites down to the parts that lie over water, as given by a mask texture and its world
 * rectangle. Update takes the published values and, when the texture or its version has changed,
 * has the mask turned into runs of water columns per row. Masks tells the caller which renderers
 * belong here; DrawSprite then finds the cells under the sprite, merges rows with equal runs into
 * rectangles and clips the sprite's quad against each in DrawPiece. Update has to come before the
 * drawing, which relies on the runs, rectangle and active flag it leaves behind. The vectors for
 * rows and polygons are reused from call to call.
 */
#include "engine/backend/sdl/SdlWaterMask.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlDrawContext.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Keeps the part of a convex polygon on one side of an axis-aligned line (x or y = bound);
// texture coordinates follow linearly, which is exact for a sprite's parallelogram.
template <class V>
void ClipSide(const std::vector<V>& in, std::vector<V>& out, bool onX, float bound, bool keepAbove) {
    // The two vectors must be different ones, since the output is emptied before the input is
    // read. An empty input gives an empty output.
    out.clear();
    const std::size_t n = in.size();
    const auto coord = [onX](const V& p) { return onX ? p.x : p.y; };
    const auto inside = [&](const V& p) { return keepAbove ? coord(p) >= bound : coord(p) <= bound; };
    for (std::size_t k = 0; k < n; ++k) {
        const V& a = in[k];
        const V& b = in[(k + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia != ib) {
            // The corners lie on different sides here, so the divisor can't be zero. An edge from
            // x = 2 to x = 6 cut at 3 gives t = 0.25, and the texture coordinates move by the same
            // quarter.
            const float t = (bound - coord(a)) / (coord(b) - coord(a));
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
        }
        // The crossing point goes in before b, which keeps the corners in order around the
        // polygon.
        if (ib) out.push_back(b);
    }
}

}  // namespace

SdlWaterMask::SdlWaterMask()
    : textureId_(Shader::PropertyId("_WaterMaskTex")),
      rectId_(Shader::PropertyId("_WaterMaskRect")),
      layerId_(Shader::PropertyId("_WaterMaskLayer")),
      reflection_(Shader::Find(Shader::kReflection)) {
    // Each cut of a convex polygon adds at most one corner, so a quad cut four times has at most
    // eight and these buffers don't have to grow.
    poly_.reserve(12);
    next_.reserve(12);
}

void SdlWaterMask::Update() {
    pieces = 0;
    const std::shared_ptr<Texture2D> t = Shader::GetGlobalTexture(textureId_);
    rect_ = Shader::GetGlobalVector(rectId_);
    layer_ = static_cast<int>(std::lround(Shader::GetGlobalFloat(layerId_)));
    // A rectangle without a positive width and height would make the cell sizes useless as
    // divisors, so it switches the mask off even when a texture is there.
    active_ = t && rect_.z > 0.0f && rect_.w > 0.0f;
    if (!t) {
        // Forgetting the texture makes the mask be read again when one is next published, even if
        // it is the same one.
        texture_.reset();
        return;
    }
    // The rectangle and layer are read on each call, but the pixels just when the texture is
    // another one or has a new version.
    if (texture_.lock() != t || t->version() != version_) {
        ReadRuns(*t);
        texture_ = t;
        version_ = t->version();
    }
}

// Turns each row into half-open column ranges, judging a pixel by its first byte. A row of 0, 200,
// 200, 0, 130 gives the runs [1, 3) and [4, 5).
void SdlWaterMask::ReadRuns(const Texture2D& mask) {
    width_ = mask.width();
    height_ = mask.height();
    const int bpp = mask.bytesPerPixel();
    const auto data = mask.data();
    runs_.clear();
    // One extra slot marks the end of the last row, so row i can read slot i + 1 without a special
    // case; a row without water has two equal neighbours.
    rowStart_.assign(static_cast<std::size_t>(height_) + 1, 0);
    for (int i = 0; i < height_; ++i) {
        rowStart_[static_cast<std::size_t>(i)] = static_cast<int>(runs_.size());
        const std::uint8_t* row = data.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width_) * bpp;
        int j = 0;
        while (j < width_) {
            while (j < width_ && row[static_cast<std::size_t>(j) * bpp] < 128) ++j;
            const int from = j;
            while (j < width_ && row[static_cast<std::size_t>(j) * bpp] >= 128) ++j;
            // When a row ends on land, both scans stop at the width and no empty run is stored.
            if (j > from) runs_.push_back({from, j});
        }
    }
    rowStart_[static_cast<std::size_t>(height_)] = static_cast<int>(runs_.size());
}

// The reflection test does not look at the active flag: such a renderer still comes here without a
// mask, and DrawSprite then returns before drawing.
bool SdlWaterMask::Masks(const SpriteRenderer& r) const {
    if (active_ && r.object().layer() == layer_) return true;
    const Material* m = r.sharedMaterial().get();
    return reflection_ && m && !m->IsDestroyed() && m->shader() == reflection_;
}

bool SdlWaterMask::WaterAt(float x, float y) const {
    if (!active_ || width_ <= 0 || height_ <= 0) return false;
    // Rounding down, not towards zero, puts a point just left of the mask in column -1, which is
    // rejected. With the origin at -10, a width of 20 and 40 columns, x = -8.75 falls in column 2.
    const int j = static_cast<int>(std::floor((x - rect_.x) / (rect_.z / static_cast<float>(width_))));
    const int i = static_cast<int>(std::floor((y - rect_.y) / (rect_.w / static_cast<float>(height_))));
    if (j < 0 || j >= width_ || i < 0 || i >= height_) return false;
    for (int k = rowStart_[static_cast<std::size_t>(i)]; k < rowStart_[static_cast<std::size_t>(i) + 1]; ++k)
        if (j >= runs_[static_cast<std::size_t>(k)].from && j < runs_[static_cast<std::size_t>(k)].to) return true;
    return false;
}

void SdlWaterMask::DrawSprite(SdlDrawContext& ctx, const Sprite& sprite, const Matrix4x4& localToWorld,
                              const Matrix4x4& worldToPixel, bool flipX, bool flipY, Color tint) {
    if (!active_ || width_ <= 0 || height_ <= 0 || tint.a <= 0.0f) return;
    SDL_Texture* tex = nullptr;
    SDL_FPoint w[4], uv[4];
    if (!ctx.SpriteCorners(sprite, localToWorld, flipX, flipY, w, uv, tex)) return;
    SDL_FPoint px[4];
    for (int k = 0; k < 4; ++k) px[k] = SdlDrawContext::Project(worldToPixel, {w[k].x, w[k].y, 0.0f});
    if (!ctx.OnScreen(px, 4)) return;
    const Vertex quad[4] = {{w[0].x, w[0].y, uv[0].x, uv[0].y},
                            {w[1].x, w[1].y, uv[1].x, uv[1].y},
                            {w[2].x, w[2].y, uv[2].x, uv[2].y},
                            {w[3].x, w[3].y, uv[3].x, uv[3].y}};
    float x0 = w[0].x, x1 = w[0].x, y0 = w[0].y, y1 = w[0].y;
    for (const SDL_FPoint& p : w) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The mask cells under the sprite.
    const float cw = rect_.z / static_cast<float>(width_), ch = rect_.w / static_cast<float>(height_);
    // Turns a distance from the mask's origin into a cell edge within 0 and count; limiting the
    // value before the cast keeps huge ones inside the range of int. With cells of 0.5, a sprite
    // from 1.2 to 2.6 covers columns 2 up to, but not including, 6.
    const auto cell = [](float v, float size, int count, bool up) {
        const float c = up ? std::ceil(v / size) : std::floor(v / size);
        if (!std::isfinite(c)) return c < 0 ? 0 : count;
        return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(count)));
    };
    const int j0 = cell(x0 - rect_.x, cw, width_, false), j1 = cell(x1 - rect_.x, cw, width_, true);
    const int i0 = cell(y0 - rect_.y, ch, height_, false), i1 = cell(y1 - rect_.y, ch, height_, true);
    if (j0 >= j1 || i0 >= i1) return;

    const SDL_Color color = SdlDrawContext::ToSdl(tint);
    ctx.batch().Use(tex, SDL_BLENDMODE_BLEND);
    // Rows whose water runs (within the sprite's columns) match are drawn as one piece each run.
    open_.clear();
    int openFrom = i0;
    // The loop runs one step past the last row: there the row stays empty, which draws the runs
    // still open.
    for (int i = i0; i <= i1; ++i) {
        row_.clear();
        if (i < i1) {
            for (int k = rowStart_[static_cast<std::size_t>(i)]; k < rowStart_[static_cast<std::size_t>(i) + 1]; ++k) {
                const Run& r = runs_[static_cast<std::size_t>(k)];
                const int a = std::max(r.from, j0), b = std::min(r.to, j1);
                if (a < b) row_.push_back({a, b});
            }
            // Equal runs just extend the open block. If rows 3 to 5 match and row 6 differs, the
            // block is drawn at i = 6, from the bottom of row 3 to the top of row 5.
            if (row_ == open_) continue;
        }
        for (const Run& r : open_)
            DrawPiece(ctx, quad, worldToPixel, color, rect_.x + static_cast<float>(r.from) * cw,
                      rect_.y + static_cast<float>(openFrom) * ch, rect_.x + static_cast<float>(r.to) * cw,
                      rect_.y + static_cast<float>(i) * ch);
        open_.swap(row_);
        openFrom = i;
    }
}

// Clips the quad to one world rectangle and draws what is left as a triangle fan around its first
// corner, which works because the clipped shape stays convex. Five corners give three triangles,
// counted as one piece.
void SdlWaterMask::DrawPiece(SdlDrawContext& ctx, const Vertex (&quad)[4], const Matrix4x4& worldToPixel,
                             SDL_Color color, float x0, float y0, float x1, float y1) {
    poly_.assign(quad, quad + 4);
    // The two buffers swap roles at each cut; after an even number of cuts the result is back in
    // poly_.
    ClipSide(poly_, next_, true, x0, true);
    ClipSide(next_, poly_, true, x1, false);
    ClipSide(poly_, next_, false, y0, true);
    ClipSide(next_, poly_, false, y1, false);
    if (poly_.size() < 3) return;
    const auto point = [&](const Vertex& v) { return SdlDrawContext::Project(worldToPixel, {v.x, v.y, 0.0f}); };
    const SDL_FPoint p0 = point(poly_[0]);
    const SDL_FPoint t0{poly_[0].u, poly_[0].v};
    for (std::size_t k = 1; k + 1 < poly_.size(); ++k) {
        const SDL_FPoint pos[3] = {p0, point(poly_[k]), point(poly_[k + 1])};
        const SDL_FPoint uv[3] = {t0, {poly_[k].u, poly_[k].v}, {poly_[k + 1].u, poly_[k + 1].v}};
        ctx.batch().Triangle(pos, uv, color);
    }
    ++pieces;
    ++ctx.quads;
}

}  // namespace engine

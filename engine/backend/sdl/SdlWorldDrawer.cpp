/*
 * Draws a world's renderers through one orthographic camera into the SDL draw context. Draw
 * prepares the world-to-pixel matrix, refreshes the water mask and builds the ordered list of
 * renderers, then goes over the list twice: once to gather sprite masks as pixel boxes and once to
 * draw by type. That order matters, because sprites are drawn with the matrix, water state and
 * mask boxes prepared before them. Geometry collects in the context's batch, whose texture and
 * clip are shared by the methods here, and a final flush sends out the rest.
 */
#include "engine/backend/sdl/SdlWorldDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlDrawContext.h"
#include "engine/backend/sdl/SdlShaderDrawers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/text/RichText.h"

namespace engine {

namespace {

// Pieces of every rect of `list` outside `cut`, appended to `out`.
void Subtract(const std::vector<SDL_Rect>& list, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
    // Splits what remains into up to four pieces that don't overlap: full-width strips above and
    // below the cut, then the left and right ends of the band between. Cutting {2, 3, 4, 5} from
    // {0, 0, 10, 10} leaves {0, 0, 10, 3}, {0, 8, 10, 2}, {0, 3, 2, 5} and {6, 3, 4, 5}.
    for (const SDL_Rect& a : list) {
        SDL_Rect i;
        if (!SDL_IntersectRect(&a, &cut, &i)) {
            out.push_back(a);
            continue;
        }
        if (i.y > a.y) out.push_back({a.x, a.y, a.w, i.y - a.y});
        if (i.y + i.h < a.y + a.h) out.push_back({a.x, i.y + i.h, a.w, a.y + a.h - (i.y + i.h)});
        if (i.x > a.x) out.push_back({a.x, i.y, i.x - a.x, i.h});
        if (i.x + i.w < a.x + a.w) out.push_back({i.x + i.w, i.y, a.x + a.w - (i.x + i.w), i.h});
    }
}

// Rounds outwards so that partly covered pixels belong to the box: 1.2 to 3.5 becomes x = 1 with a
// width of 3. Needs at least one point.
SDL_Rect PixelBox(const SDL_FPoint* p, int n) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    const int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

}  // namespace

SdlWorldDrawer::SdlWorldDrawer(SdlDrawContext& context) : ctx_(context) {
    entries_.reserve(2048);
    masks_.reserve(16);
}

Matrix4x4 SdlWorldDrawer::WorldToPixel(const Camera& camera, int width, int height) {
    const float h = static_cast<float>(height > 0 ? height : 1);
    const float w = static_cast<float>(width > 0 ? width : 1);
    // Pixels per world unit, from half the view height: 1080 pixels at a size of 5 give 108.
    const float k = h / (2.0f * camera.orthographicSize());
    const Transform& t = camera.transform();
    const Quaternion r = t.rotation();
    const Vec3 p = t.position();
    // The camera's view (its rotation undone), scaled to pixels, y turned downwards.
    Matrix4x4 view = Matrix4x4::Translate({-p.x, -p.y, -p.z});
    if (r != Quaternion::identity()) view = Matrix4x4::Rotate(Quaternion::Inverse(r)) * view;
    // Applied from right to left: into the camera's view, scaled with y flipped, then moved to the
    // middle of the output. At 1080 pixels and a size of 5, a point one unit above the camera
    // lands on y = 540 - 108 = 432.
    return Matrix4x4::Translate({w * 0.5f, h * 0.5f, 0.0f}) * Matrix4x4::Scale({k, -k, 1.0f}) * view;
}

void SdlWorldDrawer::Draw(World& world, const Camera& camera) {
    sprites = tiles = 0;
    worldToPixel_ = WorldToPixel(camera, ctx_.width(), ctx_.height());
    pixelsPerUnit_ = static_cast<float>(ctx_.height()) / (2.0f * camera.orthographicSize());

    // Has to come before the sprites, which ask the mask whether they belong to it.
    water_.Update();
    DrawOrder::Of(world).Build(entries_);
    masks_.clear();
    // A sprite may stand before a mask in the draw order and still be cut by it, so the boxes are
    // gathered in a pass of their own.
    for (const DrawOrder::Entry& e : entries_)
        if (const auto* m = dynamic_cast<const SpriteMask*>(e.renderer)) CollectMask(*m);

    for (const DrawOrder::Entry& e : entries_) {
        Renderer* r = e.renderer;
        if (auto* s = dynamic_cast<SpriteRenderer*>(r)) {
            DrawSprite(*s);
        } else if (auto* t = dynamic_cast<TilemapRenderer*>(r)) {
            DrawTilemap(*t);
        } else if (auto* l = dynamic_cast<LineRenderer*>(r)) {
            DrawLine(*l);
        } else if (auto* p = dynamic_cast<ParticleEmitter*>(r)) {
            DrawParticles(*p);
        } else if (auto* x = dynamic_cast<RichText*>(r)) {
            // Text inside a canvas is passed over here.
            if (!x->isInCanvas()) DrawWorldText(*x);
        }
    }
    // Triangles may still be waiting in the batch when the last renderer is done.
    ctx_.batch().Flush();
}

// Reduces a mask to the pixel box around its world bounds, whatever the shape of its sprite. The
// four corners are projected one by one because a rotated camera turns the bounds on screen. A
// mask without a sprite adds no box.
void SdlWorldDrawer::CollectMask(const Renderer& r) {
    const auto& mask = static_cast<const SpriteMask&>(r);
    if (!mask.sprite()) return;
    const Bounds b = mask.bounds();
    const Vec3 lo = b.min(), hi = b.max();
    const SDL_FPoint p[4] = {SdlDrawContext::Project(worldToPixel_, {lo.x, lo.y, 0}),
                             SdlDrawContext::Project(worldToPixel_, {lo.x, hi.y, 0}),
                             SdlDrawContext::Project(worldToPixel_, {hi.x, hi.y, 0}),
                             SdlDrawContext::Project(worldToPixel_, {hi.x, lo.y, 0})};
    masks_.push_back(PixelBox(p, 4));
}

// Picks one of three ways, in this order: over water, through a shader's own drawer, or as a plain
// sprite that sprite masks may cut. The first two return early, so mask interaction has no effect
// on them. The counter goes up even when the sprite turns out to lie off screen.
void SdlWorldDrawer::DrawSprite(SpriteRenderer& r) {
    const SpritePtr& sprite = r.sprite();
    if (!sprite) return;
    if (water_.Masks(r)) {
        // The two matrices are passed separately because the water mask cuts in world space,
        // before anything is projected.
        water_.DrawSprite(ctx_, *sprite, r.transform().localToWorldMatrix(), worldToPixel_, r.flipX(), r.flipY(), r.color());
        ++sprites;
        return;
    }
    const Matrix4x4 m = worldToPixel_ * r.transform().localToWorldMatrix();
    // Find is asked first so that the quad is worked out just for materials that have a drawer.
    if (const Material* mat = r.sharedMaterial().get(); SdlShaderDrawers::Find(mat)) {
        SdlShadedQuad q;
        q.tint = r.color();
        if (ctx_.SpriteQuad(*sprite, m, r.flipX(), r.flipY(), q.pos, q.uv, q.texture) && ctx_.OnScreen(q.pos, 4))
            SdlShaderDrawers::TryDraw(ctx_, q, mat, Time::time());
        ++sprites;
        return;
    }
    const SpriteMaskInteraction mi = r.maskInteraction();
    if (mi == SpriteMaskInteraction::None) {
        ctx_.DrawSprite(*sprite, m, r.flipX(), r.flipY(), r.color());
        ++sprites;
        return;
    }
    // Masks as their boxes: the sprite is drawn once per visible piece, clipped to it.
    clipParts_.clear();
    if (mi == SpriteMaskInteraction::VisibleInsideMask) {
        // Each box gives up what earlier boxes already cover, so a translucent sprite isn't
        // blended twice where masks overlap. Boxes {0, 0, 10, 10} and {5, 0, 10, 10} yield the
        // first one whole and {10, 0, 5, 10} from the second. Without masks no part remains and
        // nothing is drawn.
        for (std::size_t i = 0; i < masks_.size(); ++i) {
            clipScratch_.assign(1, masks_[i]);
            for (std::size_t j = 0; j < i; ++j) {
                std::vector<SDL_Rect> next;
                Subtract(clipScratch_, masks_[j], next);
                clipScratch_.swap(next);
            }
            clipParts_.insert(clipParts_.end(), clipScratch_.begin(), clipScratch_.end());
        }
    } else {
        // Starts from the whole output and takes one box after another away, so without masks the
        // sprite is drawn once, complete.
        clipParts_.push_back({0, 0, ctx_.width(), ctx_.height()});
        for (const SDL_Rect& m2 : masks_) {
            // Subtract appends, so the scratch list has to be emptied before each box.
            clipScratch_.clear();
            Subtract(clipParts_, m2, clipScratch_);
            clipParts_.swap(clipScratch_);
        }
    }
    for (const SDL_Rect& c : clipParts_) {
        if (c.w <= 0 || c.h <= 0) continue;
        ctx_.batch().SetClip(&c);
        ctx_.DrawSprite(*sprite, m, r.flipX(), r.flipY(), r.color());
    }
    // The clip belongs to the shared batch and would otherwise cut the renderers that follow.
    ctx_.batch().SetClip(nullptr);
    ++sprites;
}

void SdlWorldDrawer::DrawTilemap(TilemapRenderer& r) {
    Tilemap* map = r.tilemap();
    if (!map || map->tileCount() == 0) return;
    const Matrix4x4 toPixel = worldToPixel_ * map->transform().localToWorldMatrix();
    // The cells under the output: its corners in the map's space, widened by a cell for
    // sprites that reach past their own cell.
    const Matrix4x4 toLocal = toPixel.inverse();
    const float w = static_cast<float>(ctx_.width()), h = static_cast<float>(ctx_.height());
    // Four corners are needed, not two, since a rotated map or camera can put the extremes at any
    // of them.
    const Vec3 c[4] = {toLocal.MultiplyPoint3x4({0, 0, 0}), toLocal.MultiplyPoint3x4({w, 0, 0}),
                       toLocal.MultiplyPoint3x4({0, h, 0}), toLocal.MultiplyPoint3x4({w, h, 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    const Box3i bounds = map->cellBounds();
    // Limits the cell while it is still a double, so a far-off view can't overflow the cast to
    // int; int bounds are exact in a double.
    const auto clampCell = [](float v, int lo, int hi) {
        if (!std::isfinite(v)) return v < 0 ? lo : hi;
        const double d = std::floor(static_cast<double>(v));
        return static_cast<int>(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)));
    };
    const int cx0 = clampCell(x0 - 1.0f, bounds.xMin(), bounds.xMax());
    // The upper limit is clamped to one below the lower limit's range, so a view beside the map
    // gives an empty loop. For cells 0 to 9 and a view from 20 to 30, the range runs from 10 to 9;
    // for a view from -30 to -20, it runs from 0 to -1.
    const int cx1 = clampCell(x1 + 1.0f, bounds.xMin() - 1, bounds.xMax() - 1);
    const int cy0 = clampCell(y0 - 1.0f, bounds.yMin(), bounds.yMax());
    const int cy1 = clampCell(y1 + 1.0f, bounds.yMin() - 1, bounds.yMax() - 1);
    // Read once, so the whole map is drawn for the same moment.
    const float t = Time::time();
    // Upper rows first, so a lower row's tall sprite overlaps the row behind it.
    for (int y = cy1; y >= cy0; --y) {
        for (int x = cx0; x <= cx1; ++x) {
            const Vec3i cell{x, y, 0};
            const SpritePtr& sprite = map->GetDrawSpriteAt(cell, t);
            if (!sprite) continue;
            const Color color = map->GetDrawColor(cell);
            if (color.a <= 0.0f) continue;
            ctx_.DrawSprite(*sprite, toPixel * map->GetCellLocalMatrix(cell), false, false, color);
            ++tiles;
        }
    }
}

void SdlWorldDrawer::DrawLine(LineRenderer& r) {
    const auto pts = r.positions();
    const int n = static_cast<int>(pts.size());
    if (n < 2) return;
    const Matrix4x4 toPixel =
        r.useWorldSpace() ? worldToPixel_ : worldToPixel_ * r.transform().localToWorldMatrix();
    // Lengths along the line, for blending width and colour from start to end.
    const int segments = r.loop() ? n : n - 1;
    // With a loop, the modulo joins the last point back to the first, and that closing segment
    // counts towards the length as well.
    float total = 0.0f;
    for (int i = 0; i < segments; ++i) total += (pts[static_cast<std::size_t>((i + 1) % n)] - pts[static_cast<std::size_t>(i)]).magnitude();
    // Points that all coincide would otherwise lead to a division by zero in the fractions below.
    if (total <= 0.0f) return;
    // Widths are in the line's own units; pixels follow from the matrix's scale.
    const Vec3 ax = toPixel.MultiplyVector({1, 0, 0});
    // Pixels per unit taken from the x axis alone, so the line's width follows the x scale of its
    // transform.
    const float unit = std::sqrt(ax.x * ax.x + ax.y * ax.y);
    float run = 0.0f;
    const bool round = r.numCornerVertices() > 0;
    for (int i = 0; i < segments; ++i) {
        const Vec3 a = pts[static_cast<std::size_t>(i)];
        const Vec3 b = pts[static_cast<std::size_t>((i + 1) % n)];
        const float len = (b - a).magnitude();
        // Fractions of the whole length at both ends of the segment. Lengths 3 and 1 give 0 to
        // 0.75 and 0.75 to 1, so a width going from 1 to 0 measures 0.25 at the joint.
        const float ta = run / total, tb = (run + len) / total;
        run += len;
        if (len <= 0.0f) continue;
        const SDL_FPoint pa = SdlDrawContext::Project(toPixel, a), pb = SdlDrawContext::Project(toPixel, b);
        float dx = pb.x - pa.x, dy = pb.y - pa.y;
        const float dl = std::sqrt(dx * dx + dy * dy);
        // A segment can have length in the world and none on screen, for instance along z, and
        // then it has no direction to widen across.
        if (dl <= 0.0f) continue;
        dx /= dl;
        dy /= dl;
        const float wa = 0.5f * unit * (r.startWidth() + (r.endWidth() - r.startWidth()) * ta);
        const float wb = 0.5f * unit * (r.startWidth() + (r.endWidth() - r.startWidth()) * tb);
        const SDL_Color ca = SdlDrawContext::ToSdl(Color::LerpUnclamped(r.startColor(), r.endColor(), ta));
        const SDL_Color cb = SdlDrawContext::ToSdl(Color::LerpUnclamped(r.startColor(), r.endColor(), tb));
        // Each end is moved by half its width along the perpendicular (-dy, dx) and its opposite.
        // The ends have their own widths and colours, which makes the segment taper and blend.
        const SDL_FPoint pos[4] = {{pa.x - dy * wa, pa.y + dx * wa},
                                   {pa.x + dy * wa, pa.y - dx * wa},
                                   {pb.x + dy * wb, pb.y - dx * wb},
                                   {pb.x - dy * wb, pb.y + dx * wb}};
        const SDL_Color cols[4] = {ca, ca, cb, cb};
        ctx_.DrawSolidQuad(pos, cols);
        // Joints (and, when asked, the ends) get a disc so corners have no notch.
        const bool joint = r.loop() || i + 1 < n - 1;
        const bool capStart = i == 0 && !r.loop() && r.numCapVertices() > 0;
        const bool capEnd = i == segments - 1 && !r.loop() && r.numCapVertices() > 0;
        // A fan of triangles around the centre. No texture is in use, so the coordinates can stay
        // at zero.
        const auto disc = [&](SDL_FPoint c, float radius, SDL_Color col, int steps) {
            for (int k = 0; k < steps; ++k) {
                const float a0 = 6.2831853f * static_cast<float>(k) / static_cast<float>(steps);
                const float a1 = 6.2831853f * static_cast<float>(k + 1) / static_cast<float>(steps);
                const SDL_FPoint tri[3] = {c, {c.x + std::cos(a0) * radius, c.y + std::sin(a0) * radius},
                                           {c.x + std::cos(a1) * radius, c.y + std::sin(a1) * radius}};
                const SDL_FPoint uv[3] = {{0, 0}, {0, 0}, {0, 0}};
                ctx_.batch().Use(nullptr);
                ctx_.batch().Triangle(tri, uv, col);
            }
        };
        // At least eight steps, and four per requested corner vertex beyond that: a value of 5
        // gives 20.
        if (joint) disc(pb, wb, cb, round ? std::max(8, r.numCornerVertices() * 4) : 8);
        if (capStart) disc(pa, wa, ca, std::max(8, r.numCapVertices() * 4));
        if (capEnd) disc(pb, wb, cb, std::max(8, r.numCapVertices() * 4));
    }
}

void SdlWorldDrawer::DrawParticles(ParticleEmitter& e) {
    const int n = e.particleCount();
    if (n <= 0) return;
    // The buffer grows but doesn't shrink, so a steady emitter causes no allocation per frame. It
    // may hold more than this emitter's particles, hence the loop limit taken from the returned
    // count.
    if (particles_.size() < static_cast<std::size_t>(n)) particles_.resize(static_cast<std::size_t>(n));
    const int got = e.GetParticles(std::span<Particle>(particles_.data(), static_cast<std::size_t>(n)));
    const Matrix4x4 toPixel = e.main.simulationSpace == ParticleSimulationSpace::Local
                                  ? worldToPixel_ * e.transform().localToWorldMatrix()
                                  : worldToPixel_;
    // Measured with the camera's matrix, not the emitter's: the emitter's scale moves local
    // particles apart but doesn't change their size.
    const Vec3 ax = worldToPixel_.MultiplyVector({1, 0, 0});
    const float unit = std::sqrt(ax.x * ax.x + ax.y * ax.y);
    for (int i = 0; i < got; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        const SDL_FPoint c = SdlDrawContext::Project(toPixel, p.position);
        const float r = 0.5f * p.startSize * unit;
        if (r <= 0.0f) continue;
        // This square encloses the octagon drawn below and serves just for the screen test.
        const SDL_FPoint pos[4] = {{c.x - r, c.y + r}, {c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}};
        if (!ctx_.OnScreen(pos, 4)) continue;
        // Round particles: an octagon reads as a dot at particle sizes.
        const SDL_Color col = SdlDrawContext::ToSdl(p.startColor);
        // 0.4142 is the tangent of 22.5 degrees, which makes the eight sides equal: for a radius
        // of 10 each is about 8.28 long.
        const float k = 0.4142f * r;
        const SDL_FPoint o[8] = {{c.x + r, c.y + k}, {c.x + k, c.y + r}, {c.x - k, c.y + r}, {c.x - r, c.y + k},
                                 {c.x - r, c.y - k}, {c.x - k, c.y - r}, {c.x + k, c.y - r}, {c.x + r, c.y - k}};
        const SDL_FPoint uv[3] = {{0, 0}, {0, 0}, {0, 0}};
        ctx_.batch().Use(nullptr);
        // Six triangles fanned from corner 0 fill the octagon; the last uses corners 6 and 7.
        for (int s = 1; s < 7; ++s) {
            const SDL_FPoint tri[3] = {o[0], o[s], o[s + 1]};
            ctx_.batch().Triangle(tri, uv, col);
        }
    }
}

void SdlWorldDrawer::DrawWorldText(RichText& t) {
    // Takes the text's own space straight to pixels, so it moves, turns and zooms with the camera
    // as sprites do.
    const Matrix4x4 m = worldToPixel_ * t.transform().localToWorldMatrix();
    const TextInfo& info = t.textInfo();
    ctx_.DrawText(info, t.drawnSubMeshes(), m, 1.0f);
}

}  // namespace engine

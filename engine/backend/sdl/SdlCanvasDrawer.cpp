/*
 * Draws the UI world's draw list through the shared SDL draw context. Draw walks the items in list
 * order, builds a matrix from each item's local space to pixels and picks the drawing path by the
 * graphic's type. Images become a quad, cropped for a straight fill, or a triangle fan that
 * RadialFan leaves in fan_; raw images become a textured or solid quad, or go to the fog veil.
 * Text goes straight to the context. The batch is flushed once the list is done.
 */
#include "engine/backend/sdl/SdlCanvasDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlDrawContext.h"
#include "engine/backend/sdl/SdlWorldDrawer.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/text/PlainText.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/backend/sdl/SdlFogVeil.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from `c` at angle `a` leaves the unit square.
SDL_FPoint RayToSquare(SDL_FPoint c, float a) {
    const float dx = std::cos(a), dy = std::sin(a);
    // Starts beyond any real exit; each side the ray heads for can only shorten it. From (0.5,
    // 0.5) at angle 0 the right side gives t = 0.5 and the point (1, 0.5). Near-zero components
    // are skipped to avoid dividing by them.
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1.0f - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1.0f - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0.0f;
    // Clamped so rounding cannot push the point off the edge.
    return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

}  // namespace

SdlCanvasDrawer::SdlCanvasDrawer(SdlDrawContext& context) : ctx_(context), fog_(std::make_unique<SdlFogVeil>(context)) {
    items_.reserve(512);
    fan_.reserve(16);
}

SdlCanvasDrawer::~SdlCanvasDrawer() = default;

void SdlCanvasDrawer::Draw(World& world) {
    // Counted afresh on each call, and left at 0 when there is no canvas to draw.
    widgets = 0;
    UiWorld* ui = world.FindExtension<UiWorld>();
    if (!ui || ui->canvasCount() == 0) return;
    ui->BuildDrawList(items_);
    const float h = static_cast<float>(ctx_.height());
    // Overlay units are screen pixels with the origin at the bottom-left.
    const Matrix4x4 overlay = Matrix4x4::Translate({0, h, 0}) * Matrix4x4::Scale({1, -1, 1});
    const Canvas* lastCanvas = nullptr;
    Matrix4x4 canvasToPixel = overlay;
    for (const UiDrawItem& item : items_) {
        if (!item.graphic || item.alpha <= 0.0f) continue;
        // The camera matrix is worked out again only when the canvas changes, so a run of items on
        // one canvas shares it. A non-overlay canvas without an event camera falls back to overlay
        // units.
        if (item.canvas != lastCanvas) {
            lastCanvas = item.canvas;
            const Camera* cam = item.canvas && item.canvas->renderMode() != RenderMode::Overlay
                                    ? item.canvas->eventCamera()
                                    : nullptr;
            canvasToPixel = cam ? SdlWorldDrawer::WorldToPixel(*cam, ctx_.width(), ctx_.height()) : overlay;
        }
        const Matrix4x4 toPixel = canvasToPixel * item.localToWorld;
        Component* g = item.graphic;
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            DrawImage(*image, item, toPixel);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
            DrawRawImage(*raw, item, toPixel);
        } else if (auto* rich = dynamic_cast<RichText*>(g)) {
            ctx_.DrawText(rich->textInfo(), rich->drawnSubMeshes(), toPixel, item.alpha);
        } else if (const auto* plain = dynamic_cast<const PlainText*>(g)) {
            const TextInfo& info = plain->textInfo();
            ctx_.DrawText(info, info.subMeshes, toPixel, item.alpha);
        } else {
            continue;
        }
        // Counts items passed to a drawing call, including those the call then skips as
        // transparent or off screen.
        ++widgets;
    }
    ctx_.batch().Flush();
}

// Fits the rect to the sprite if asked, then draws the filled part of it. Positions are handled as
// fractions of the rect, (0, 0) at its bottom-left, so the same numbers place the corners and crop
// the sprite.
void SdlCanvasDrawer::DrawImage(const Image& image, const UiDrawItem& item, const Matrix4x4& m) {
    const Color c = image.color();
    if (c.a * item.alpha <= 0.0f) return;
    const SDL_Color col = SdlDrawContext::ToSdl(c, item.alpha);
    Rect r = item.rect;
    const Sprite* sprite = image.sprite().get();
    if (sprite && image.preserveAspect() && sprite->rect().height > 0 && r.height > 0) {
        // The sprite's shape, as large as fits, centred.
        const float aspect = sprite->rect().width / sprite->rect().height;
        // A square sprite in a 200 x 100 rect has aspect 1 against 2: the width shrinks to 100 and
        // x moves by 50. In a 100 x 200 rect the height shrinks instead.
        if (r.width / r.height > aspect) {
            const float nw = r.height * aspect;
            r.x += (r.width - nw) * 0.5f;
            r.width = nw;
        } else {
            const float nh = r.width / aspect;
            r.y += (r.height - nh) * 0.5f;
            r.height = nh;
        }
    }
    const auto corner = [&](float fx, float fy) {
        return SdlDrawContext::Project(m, {r.x + r.width * fx, r.y + r.height * fy, 0.0f});
    };
    // Cropping both the quad and the sprite by these fractions makes a partial fill reveal the
    // picture instead of squeezing it.
    float fx0 = 0, fy0 = 0, fx1 = 1, fy1 = 1;
    if (image.type() == ImageType::Filled) {
        const float a = image.fillAmount();
        if (a <= 0.0f) return;
        switch (image.fillMethod()) {
            case FillMethod::Horizontal:
                // Origin 1 fills from the far side: an amount of 0.25 covers 0.75 to 1, any other
                // origin 0 to 0.25.
                if (image.fillOrigin() == 1) fx0 = 1.0f - a;
                else fx1 = a;
                break;
            case FillMethod::Vertical:
                if (image.fillOrigin() == 1) fy0 = 1.0f - a;
                else fy1 = a;
                break;
            default: {
                if (a >= 1.0f) break;  // a full radial fill is the whole rect
                RadialFan(static_cast<int>(image.fillMethod()), image.fillOrigin(), image.fillClockwise(), a);
                SDL_Texture* tex = nullptr;
                float u0 = 0, vt = 0, u1 = 1, vb = 1;
                // A sprite whose texture cannot be had draws nothing, while an image with no
                // sprite goes on with a null texture and plain colour.
                if (sprite && !ctx_.SpriteTexture(*sprite, tex, u0, vt, u1, vb)) return;
                ctx_.batch().Use(tex);
                // Fan y grows upwards, so 0 maps to the sprite's bottom v and 1 to its top v.
                const auto uvOf = [&](SDL_FPoint f) { return SDL_FPoint{u0 + (u1 - u0) * f.x, vb + (vt - vb) * f.y}; };
                // Each triangle joins the centre to two neighbouring outline points, so a fan of 4
                // points gives 2 triangles.
                for (std::size_t i = 1; i + 1 < fan_.size(); ++i) {
                    const SDL_FPoint f[3] = {fan_[0], fan_[i], fan_[i + 1]};
                    const SDL_FPoint pos[3] = {corner(f[0].x, f[0].y), corner(f[1].x, f[1].y), corner(f[2].x, f[2].y)};
                    const SDL_FPoint uv[3] = {uvOf(f[0]), uvOf(f[1]), uvOf(f[2])};
                    ctx_.batch().Triangle(pos, uv, col);
                }
                return;
            }
        }
    }
    // Corners run bottom-left, top-left, top-right, bottom-right, the order DrawRawImage uses too.
    const SDL_FPoint pos[4] = {corner(fx0, fy0), corner(fx0, fy1), corner(fx1, fy1), corner(fx1, fy0)};
    if (!ctx_.OnScreen(pos, 4)) return;
    if (sprite) {
        const SDL_Color cols[4] = {col, col, col, col};
        ctx_.DrawSpriteQuad(*sprite, pos, cols, fx0, fy0, fx1, fy1);
    } else {
        ctx_.DrawSolidQuad(pos, col);
    }
}

// Fills fan_ with the centre, the point where the sweep starts, the square's corners it passes and
// the point where it ends: at most 7 points, in unit-square fractions. A top origin, clockwise,
// with amount 0.25 in the full-circle case starts at 90 degrees and sweeps -90, giving (0.5, 0.5),
// (0.5, 1), (1, 1), (1, 0.5).
void SdlCanvasDrawer::RadialFan(int method, int origin, bool clockwise, float amount) {
    fan_.clear();
    SDL_FPoint centre{0.5f, 0.5f};
    float start = 0.0f, range = 2.0f * kPi;
    if (method == static_cast<int>(FillMethod::Radial90)) {
        // Origins: bottom-left, top-left, top-right, bottom-right; the quarter between the
        // corner's two edges.
        static const SDL_FPoint corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float lows[4] = {0.0f, -0.5f * kPi, kPi, 0.5f * kPi};
        // The mask keeps any origin value inside the four-entry tables.
        centre = corners[origin & 3];
        range = 0.5f * kPi;
        // Lows are the counter-clockwise starts. A clockwise fill begins at the other end of the
        // range and sweeps back, so both directions cover the same quarter.
        start = clockwise ? lows[origin & 3] + range : lows[origin & 3];
    } else if (method == static_cast<int>(FillMethod::Radial180)) {
        // Origins: bottom, left, top, right edge; the half on the rect's side.
        static const SDL_FPoint mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float lows[4] = {0.0f, -0.5f * kPi, kPi, 0.5f * kPi};
        centre = mids[origin & 3];
        range = kPi;
        start = clockwise ? lows[origin & 3] + range : lows[origin & 3];
    } else {
        // Origins: bottom, right, top, left.
        static const float dirs[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
        start = dirs[origin & 3];
    }
    const float sweep = range * amount * (clockwise ? -1.0f : 1.0f);
    fan_.push_back(centre);
    fan_.push_back(RayToSquare(centre, start));
    // The square's corners inside the swept angle keep the outline on the rect's edge.
    static const SDL_FPoint squareCorners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    float cornerAt[4];
    int order[4];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint q = squareCorners[i];
        const float dx = q.x - centre.x, dy = q.y - centre.y;
        // In a quarter fill one corner is the centre itself and has no angle.
        if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue;
        float rel = std::atan2(dy, dx) - start;
        // Distance along the sweep direction, in [0, 2 pi).
        if (sweep < 0) rel = -rel;
        rel = std::fmod(rel, 2.0f * kPi);
        if (rel < 0) rel += 2.0f * kPi;
        // The margins leave out corners lying on the start or end ray, which RayToSquare adds as
        // points of their own.
        if (rel > 1e-5f && rel < std::fabs(sweep) - 1e-5f) {
            cornerAt[n] = rel;
            order[n] = i;
            ++n;
        }
    }
    // Sorts the corners, four at most, by distance along the sweep; the fan would fold over itself
    // if they were out of order.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (cornerAt[j] < cornerAt[i]) {
                std::swap(cornerAt[i], cornerAt[j]);
                std::swap(order[i], order[j]);
            }
    for (int i = 0; i < n; ++i) fan_.push_back(squareCorners[order[i]]);
    fan_.push_back(RayToSquare(centre, start + sweep));
}

void SdlCanvasDrawer::DrawRawImage(const RawImage& image, const UiDrawItem& item, const Matrix4x4& m) {
    const Color c = image.color();
    if (c.a * item.alpha <= 0.0f) return;
    const Rect& r = item.rect;
    const SDL_FPoint pos[4] = {SdlDrawContext::Project(m, {r.x, r.y, 0}),
                               SdlDrawContext::Project(m, {r.x, r.y + r.height, 0}),
                               SdlDrawContext::Project(m, {r.x + r.width, r.y + r.height, 0}),
                               SdlDrawContext::Project(m, {r.x + r.width, r.y, 0})};
    if (!ctx_.OnScreen(pos, 4)) return;
    // The veil gets only the combined alpha; the image's colour and texture are not passed on
    // here.
    if (SdlFogVeil::IsFog(image.material().get())) {
        fog_->Draw(*image.material(), pos, c.a * item.alpha);
        return;
    }
    const SDL_Color col = SdlDrawContext::ToSdl(c, item.alpha);
    // Without a usable texture the rect is drawn as a solid block of the image's colour.
    SDL_Texture* tex = image.texture() ? ctx_.textures().Get(image.texture()) : nullptr;
    if (!tex) {
        ctx_.DrawSolidQuad(pos, col);
        return;
    }
    const Rect uv = image.uvRect();
    // uv rects count from the bottom; the uploaded texture's rows from the top.
    const float u0 = uv.x, u1 = uv.x + uv.width;
    // A uv rect with y 0 and height 0.5, the lower half, gives vb = 1 and vt = 0.5.
    const float vb = 1.0f - uv.y, vt = 1.0f - (uv.y + uv.height);
    // Listed in the same corner order as pos; changing one alone would turn or mirror the picture.
    const SDL_FPoint uvs[4] = {{u0, vb}, {u0, vt}, {u1, vt}, {u1, vb}};
    ctx_.DrawTextureQuad(tex, pos, uvs, col);
}

}  // namespace engine

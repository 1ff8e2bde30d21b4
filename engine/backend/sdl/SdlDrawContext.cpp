#include "engine/backend/sdl/SdlDrawContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/backend/sdl/SdlFont.h"
#include "engine/render/SpriteRegistry.h"

namespace engine {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

SdlDrawContext::SdlDrawContext(SDL_Renderer* renderer)
    : renderer_(renderer), batch_(renderer), textures_(renderer), placeholders_(renderer), glyphs_(renderer) {}

SDL_Color SdlDrawContext::ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
SDL_Color SdlDrawContext::ToSdl(Color c, float alpha) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)}; }

bool SdlDrawContext::OnScreen(const SDL_FPoint* pos, int count) const {
    float x0 = pos[0].x, x1 = pos[0].x, y0 = pos[0].y, y1 = pos[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, pos[i].x);
        x1 = std::max(x1, pos[i].x);
        y0 = std::min(y0, pos[i].y);
        y1 = std::max(y1, pos[i].y);
    }
    return x1 >= 0.0f && y1 >= 0.0f && x0 <= static_cast<float>(width_) && y0 <= static_cast<float>(height_);
}

bool SdlDrawContext::SpriteTexture(const Sprite& sprite, SDL_Texture*& texture, float& u0, float& vTop, float& u1,
                                   float& vBottom, bool* opaque) {
    if (opaque) *opaque = false;
    if (sprite.isPlaceholder()) {
        const SdlPlaceholderArt::Art& art = placeholders_.Get(sprite.name());
        texture = art.page;
        u0 = art.uvMin.x;
        u1 = art.uvMax.x;
        vTop = art.uvMin.y;
        vBottom = art.uvMax.y;
        return texture != nullptr;
    }
    const auto& tex = sprite.texture();
    texture = textures_.Get(tex, opaque);
    if (!texture) return false;
    const float tw = static_cast<float>(tex->width());
    const float th = static_cast<float>(tex->height());
    const Rect& r = sprite.rect();
    // SDL turns an upright quad into a copy whose source rectangle it truncates from uv times
    // the texture size; an edge that came back as 0.9999 would pull in the neighbouring row of
    // the atlas (its transparent padding). Each edge is the first float whose product reaches
    // its texel, so 0 and 1 stay exact and nothing moves that can be seen.
    const auto edge = [](float texel, float size) {
        float v = texel / size;
        while (v * size < texel) v = std::nextafter(v, 2.0f);
        return v;
    };
    u0 = edge(r.x, tw);
    u1 = edge(r.x + r.width, tw);
    // The asset's rows count from the bottom; the uploaded texture's from the top.
    vTop = edge(th - (r.y + r.height), th);
    vBottom = edge(th - r.y, th);
    return true;
}

bool SdlDrawContext::SpriteQuad(const Sprite& sprite, const Matrix4x4& m, bool flipX, bool flipY, SDL_FPoint pos[4],
                                SDL_FPoint uv[4], SDL_Texture*& tex, bool* opaque) {
    if (!SpriteCorners(sprite, m, flipX, flipY, pos, uv, tex, opaque)) return false;
    // Corners on whole pixels: SDL draws an upright textured quad as a copy into a rectangle
    // whose position and size it truncates, which left a gap of one pixel between neighbouring
    // tiles at scales where their edges fall between pixels. Shared corners round alike.
    for (int i = 0; i < 4; ++i) pos[i] = {std::round(pos[i].x), std::round(pos[i].y)};
    return true;
}

bool SdlDrawContext::SpriteCorners(const Sprite& sprite, const Matrix4x4& m, bool flipX, bool flipY, SDL_FPoint pos[4],
                                   SDL_FPoint uv[4], SDL_Texture*& tex, bool* opaque) {
    float u0, vt, u1, vb;
    if (!SpriteTexture(sprite, tex, u0, vt, u1, vb, opaque)) return false;
    const float ppu = sprite.pixelsPerUnit();
    const Rect& r = sprite.rect();
    const Vec2& p = sprite.pivot();
    float x0 = -p.x / ppu, x1 = (r.width - p.x) / ppu;
    float y0 = -p.y / ppu, y1 = (r.height - p.y) / ppu;
    // A flip mirrors the quad about the pivot; the corners keep their order (so SDL still sees
    // an axis-aligned rectangle) and the texture coordinates swap instead.
    if (flipX) {
        const float a = -x1, b = -x0;
        x0 = a;
        x1 = b;
        std::swap(u0, u1);
    }
    if (flipY) {
        const float a = -y1, b = -y0;
        y0 = a;
        y1 = b;
        std::swap(vt, vb);
    }
    pos[0] = Project(m, {x0, y0, 0});
    pos[1] = Project(m, {x0, y1, 0});
    pos[2] = Project(m, {x1, y1, 0});
    pos[3] = Project(m, {x1, y0, 0});
    uv[0] = {u0, vb};
    uv[1] = {u0, vt};
    uv[2] = {u1, vt};
    uv[3] = {u1, vb};
    return true;
}

void SdlDrawContext::DrawSprite(const Sprite& sprite, const Matrix4x4& m, bool flipX, bool flipY, Color tint) {
    if (tint.a <= 0.0f) return;
    SDL_Texture* tex = nullptr;
    bool opaque = false;
    SDL_FPoint pos[4], uv[4];
    if (!SpriteQuad(sprite, m, flipX, flipY, pos, uv, tex, &opaque)) return;
    if (!OnScreen(pos, 4)) return;
    const SDL_Color c = ToSdl(tint);
    // Opaque pixels need no blending, and copying is several times faster in software.
    batch_.Use(tex, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    batch_.Quad(pos, uv, c);
    ++quads;
}

void SdlDrawContext::DrawSpriteQuad(const Sprite& sprite, const SDL_FPoint pos[4], const SDL_Color color[4], float fx0,
                                    float fy0, float fx1, float fy1) {
    SDL_Texture* tex = nullptr;
    float u0, vt, u1, vb;
    if (!SpriteTexture(sprite, tex, u0, vt, u1, vb)) return;
    const float ua = u0 + (u1 - u0) * fx0, ub = u0 + (u1 - u0) * fx1;
    const float va = vb + (vt - vb) * fy0, vc = vb + (vt - vb) * fy1;  // bottom, top of the part
    const SDL_FPoint uv[4] = {{ua, va}, {ua, vc}, {ub, vc}, {ub, va}};
    batch_.Use(tex);
    batch_.Quad(pos, uv, color);
    ++quads;
}

void SdlDrawContext::DrawTextureQuad(SDL_Texture* texture, const SDL_FPoint pos[4], const SDL_FPoint uv[4],
                                     SDL_Color color) {
    if (!texture) return;
    batch_.Use(texture);
    batch_.Quad(pos, uv, color);
    ++quads;
}

void SdlDrawContext::DrawSolidQuad(const SDL_FPoint pos[4], SDL_Color color) {
    const SDL_Color c[4] = {color, color, color, color};
    DrawSolidQuad(pos, c);
}

void SdlDrawContext::DrawSolidQuad(const SDL_FPoint pos[4], const SDL_Color color[4]) {
    static const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    batch_.Use(nullptr);
    batch_.Quad(pos, uv, color);
    ++quads;
}

void SdlDrawContext::DrawGlyphQuad(const TextGlyph& glyph, const Vec3* v, const Color32* c, const Matrix4x4& m,
                                   float scale, float alpha) {
    SDL_FPoint pos[4];
    for (int i = 0; i < 4; ++i) pos[i] = Project(m, v[i]);
    if (!OnScreen(pos, 4)) return;
    SDL_Color col[4];
    for (int i = 0; i < 4; ++i)
        col[i] = {c[i].r, c[i].g, c[i].b, static_cast<Uint8>(std::lround(static_cast<float>(c[i].a) * alpha))};
    const auto* font = dynamic_cast<const SdlFont*>(glyph.font);
    if (glyph.missing || !font) {
        if (!font && !glyph.missing) {
            // A font that cannot draw (a headless stand-in): its glyph boxes, filled.
            DrawSolidQuad(pos, col);
            return;
        }
        // The missing-glyph box: an outline.
        const float t = std::max(1.0f, glyph.pointSize * scale * 0.06f);
        const float x0 = std::min(pos[0].x, pos[2].x), x1 = std::max(pos[0].x, pos[2].x);
        const float y0 = std::min(pos[0].y, pos[2].y), y1 = std::max(pos[0].y, pos[2].y);
        const SDL_FPoint bars[4][4] = {
            {{x0, y1}, {x0, y0}, {x0 + t, y0}, {x0 + t, y1}},
            {{x1 - t, y1}, {x1 - t, y0}, {x1, y0}, {x1, y1}},
            {{x0, y0 + t}, {x0, y0}, {x1, y0}, {x1, y0 + t}},
            {{x0, y1}, {x0, y1 - t}, {x1, y1 - t}, {x1, y1}},
        };
        for (const auto& b : bars) DrawSolidQuad(b, col[0]);
        return;
    }
    const FontStyle style = glyph.bold ? FontStyle::Bold : FontStyle::Normal;
    const int px = std::max(1, static_cast<int>(std::lround(glyph.pointSize * scale)));
    SdlGlyphAtlas::Glyph g;
    auto result = glyphs_.Get(*font, glyph.character, style, px, g);
    if (result == SdlGlyphAtlas::Result::Full) {
        // Pages are full: draw what uses them, start the atlas over.
        batch_.Flush();
        glyphs_.Clear();
        result = glyphs_.Get(*font, glyph.character, style, px, g);
    }
    if (result != SdlGlyphAtlas::Result::Ok || !g.page) return;
    // Vertices: bottom-left, top-left, top-right, bottom-right of the glyph box.
    const SDL_FPoint uv[4] = {{g.uvMin.x, g.uvMax.y}, {g.uvMin.x, g.uvMin.y}, {g.uvMax.x, g.uvMin.y},
                              {g.uvMax.x, g.uvMax.y}};
    batch_.Use(g.page);
    batch_.Quad(pos, uv, col);
    ++quads;
}

void SdlDrawContext::DrawText(const TextInfo& info, const std::vector<TextSubMesh>& meshes, const Matrix4x4& m,
                              float alpha) {
    if (alpha <= 0.0f) return;
    // Pixels per local unit, for the size glyphs are rendered at.
    const Vec3 up = m.MultiplyVector({0, 1, 0});
    const float scale = std::sqrt(up.x * up.x + up.y * up.y);
    for (const TextSubMesh& mesh : meshes) {
        const int quadsInMesh = static_cast<int>(std::min(mesh.glyphs.size(), mesh.vertices.size() / 4));
        for (int q = 0; q < quadsInMesh; ++q) {
            const int gi = mesh.glyphs[static_cast<std::size_t>(q)];
            if (gi < 0 || gi >= info.glyphCount()) continue;
            const TextGlyph& glyph = info.glyphs[static_cast<std::size_t>(gi)];
            const Vec3* v = &mesh.vertices[static_cast<std::size_t>(q) * 4];
            const Color32* c = mesh.colors.size() >= static_cast<std::size_t>(q) * 4 + 4
                                   ? &mesh.colors[static_cast<std::size_t>(q) * 4]
                                   : nullptr;
            const Color32 fallback[4] = {glyph.color, glyph.color, glyph.color, glyph.color};
            if (!c) c = fallback;
            if (mesh.sprites) {
                if (glyph.spriteName < 0 || glyph.spriteName >= static_cast<int>(info.spriteNames.size())) continue;
                const SpritePtr sprite =
                    SpriteRegistry::Global().GetSprite(info.spriteNames[static_cast<std::size_t>(glyph.spriteName)]);
                SDL_FPoint pos[4];
                SDL_Color col[4];
                for (int i = 0; i < 4; ++i) {
                    pos[i] = Project(m, v[i]);
                    col[i] = {c[i].r, c[i].g, c[i].b,
                              static_cast<Uint8>(std::lround(static_cast<float>(c[i].a) * alpha))};
                }
                if (sprite && OnScreen(pos, 4)) DrawSpriteQuad(*sprite, pos, col);
                continue;
            }
            DrawGlyphQuad(glyph, v, c, m, scale, alpha);
        }
    }
    for (const TextStrike& s : info.strikethroughs) {
        const float h = s.thickness * 0.5f;
        const SDL_FPoint pos[4] = {Project(m, {s.from.x, s.from.y - h, 0}), Project(m, {s.from.x, s.from.y + h, 0}),
                                   Project(m, {s.to.x, s.to.y + h, 0}), Project(m, {s.to.x, s.to.y - h, 0})};
        DrawSolidQuad(pos, SDL_Color{s.color.r, s.color.g, s.color.b,
                                     static_cast<Uint8>(std::lround(static_cast<float>(s.color.a) * alpha))});
    }
}

}  // namespace engine

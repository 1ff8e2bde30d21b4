/*
 * Serves glyph images from a cache and, on a miss, has SdlFont render the glyph, crops it to its
 * ink, finds it a spot and uploads it as white pixels with the coverage in alpha. Pages are filled
 * in shelves: glyphs go left to right, and a new row starts below the tallest glyph of the last.
 * Single glyphs are never evicted; space comes back only through Clear, which the caller runs when
 * Get reports Full. The scratch buffer is shared by page creation and glyph upload.
 */
#include "engine/backend/sdl/SdlGlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/backend/sdl/SdlFont.h"

namespace engine {

std::size_t SdlGlyphAtlas::KeyHash::operator()(const Key& k) const noexcept {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.font);
    h = h * 1099511628211ull ^ k.ch;
    // The style fills the low 8 bits and the size sits above it, so no two pairs give the same
    // value here.
    h = h * 1099511628211ull ^ (static_cast<std::uint64_t>(k.size) << 8 | k.style);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

SdlGlyphAtlas::SdlGlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlGlyphAtlas::~SdlGlyphAtlas() {
    for (Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

// Textures are kept and refilled from the top-left corner. Glyph values handed out earlier then
// point at space that new glyphs will overwrite.
void SdlGlyphAtlas::Clear() {
    glyphs_.clear();
    for (Page& p : pages_) {
        p.shelfY = p.shelfH = p.cursorX = 0;
    }
}

// Tries the pages in order and adds one when none has room; false when the page limit is reached
// or a texture cannot be made. Example: with cursorX 1000, shelfY 0 and shelfH 40, a glyph 30 wide
// needs 1031 > 1024 pixels, so it lands at x 0, y 41 and cursorX becomes 31.
bool SdlGlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    constexpr int pad = 1;
    for (std::size_t i = 0;; ++i) {
        if (i == pages_.size()) {
            if (pages_.size() >= static_cast<std::size_t>(kMaxPages)) return false;
            Page p;
            p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize,
                                          kPageSize);
            if (!p.texture) return false;
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
            // Clear once, so filtering at a glyph's edge reads transparent padding.
            scratch_.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
            SDL_UpdateTexture(p.texture, nullptr, scratch_.data(), kPageSize * 4);
            pages_.push_back(p);
        }
        Page& p = pages_[i];
        if (p.cursorX + w + pad > kPageSize) {
            // Next shelf.
            p.shelfY += p.shelfH + pad;
            p.shelfH = 0;
            p.cursorX = 0;
        }
        if (p.shelfY + h + pad <= kPageSize && w + pad <= kPageSize) {
            page = static_cast<int>(i);
            x = p.cursorX;
            y = p.shelfY;
            p.cursorX += w + pad;
            p.shelfH = std::max(p.shelfH, h);
            return true;
        }
    }
}

SdlGlyphAtlas::Result SdlGlyphAtlas::Get(const SdlFont& font, char32_t ch, FontStyle style, int pixelSize,
                                         Glyph& out) {
    // Zero and negative sizes become 1, and everything above the limit shares one entry: 200 and
    // 300 both look up 160.
    const int size = std::clamp(pixelSize, 1, kMaxPixelSize);
    const Key key{&font, ch, static_cast<std::uint16_t>(size), static_cast<std::uint8_t>(style)};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        out = it->second.glyph;
        return it->second.missing ? Result::Missing : Result::Ok;
    }
    SDL_Surface* raw = font.RenderGlyph(ch, style, size);
    if (!raw) {
        // Failures are cached too, so a character the face lacks is not rendered again on each
        // request.
        glyphs_.emplace(key, Entry{{}, true});
        return Result::Missing;
    }
    // RGBA32 means the byte order R, G, B, A on any machine, which is why alpha is read at byte 3
    // below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        glyphs_.emplace(key, Entry{{}, true});
        return Result::Missing;
    }
    // Crop to the inked pixels: they are what the layout's glyph box stands for.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    Entry e;
    if (x1 < 0) {
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        glyphs_.emplace(key, e);  // blank: drawn as nothing
        out = e.glyph;
        return Result::Ok;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int page = 0, px = 0, py = 0;
    if (!Place(w, h, page, px, py)) {
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        // No entry is stored, so the same request after Clear starts afresh.
        return Result::Full;
    }
    // Must come after Place, which may have used scratch_ to blank a new page.
    scratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* in = static_cast<const std::uint8_t*>(s->pixels) + (y0 + y) * s->pitch + x0 * 4;
        auto* o = scratch_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        // White ink (ARGB); the vertex colour tints it.
        for (int x = 0; x < w; ++x) o[x] = static_cast<std::uint32_t>(in[x * 4 + 3]) << 24 | 0x00FFFFFFu;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    const SDL_Rect dst{px, py, w, h};
    SDL_Texture* tex = pages_[static_cast<std::size_t>(page)].texture;
    SDL_UpdateTexture(tex, &dst, scratch_.data(), w * 4);
    const float k = 1.0f / static_cast<float>(kPageSize);
    e.glyph.page = tex;
    // Page pixels become 0..1 coordinates and the far edge is exclusive: px 256 with w 64 gives u
    // from 0.25 to 0.3125.
    e.glyph.uvMin = {static_cast<float>(px) * k, static_cast<float>(py) * k};
    e.glyph.uvMax = {static_cast<float>(px + w) * k, static_cast<float>(py + h) * k};
    glyphs_.emplace(key, e);
    out = e.glyph;
    return Result::Ok;
}

}  // namespace engine

/*
 * Wraps SDL_ttf faces as a font that supplies both layout metrics and rendered glyphs. Everything
 * goes through Open, which caches faces by style and pixel size. Metrics are measured on unhinted
 * faces at kMetricSize and divided by that size, so they are in ems and can be scaled to any point
 * size, while rendering opens a face at the exact pixel size wanted. SDL_ttf has to be initialised
 * before a font is constructed, since the constructor throws if the normal face cannot be opened.
 */
#include "engine/backend/sdl/SdlFont.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Keeps the two style bits, 1 for bold and 2 for italic, which also index files_.paths.
int StyleIndex(FontStyle s) { return static_cast<int>(s) & 3; }
}  // namespace

SdlFont::SdlFont(std::string name, Files files) : Font(std::move(name)), files_(std::move(files)) {
    if (!Open(FontStyle::Normal, kMetricSize))
        throw std::runtime_error("Font file '" + files_.paths[0] + "' could not be opened: " + TTF_GetError());
}

SdlFont::~SdlFont() {
    // After TTF_Quit the faces are gone with the library.
    if (!TTF_WasInit()) return;
    for (auto& [key, f] : open_) TTF_CloseFont(f);
}

// The cache owns the returned face, so use it at once and don't store it: a later Open may close
// it. Failures are not cached and give null.
TTF_Font* SdlFont::Open(FontStyle style, int pixelSize) const {
    const auto key = std::make_pair(StyleIndex(style), pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    if (!TTF_WasInit()) return nullptr;
    const int s = StyleIndex(style);
    const bool own = !files_.paths[static_cast<std::size_t>(s)].empty();
    const std::string& path = own ? files_.paths[static_cast<std::size_t>(s)] : files_.paths[0];
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), pixelSize, files_.faceIndex);
    if (!f) return nullptr;
    // A style without its own file borrows the normal one and has bold or italic synthesised; a
    // dedicated file already has the look.
    if (!own && s != 0) {
        int ttfStyle = 0;
        if (s & 1) ttfStyle |= TTF_STYLE_BOLD;
        if (s & 2) ttfStyle |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(f, ttfStyle);
    }
    if (pixelSize == kMetricSize) {
        // Unhinted outlines measure the design, not one pixel grid.
        TTF_SetFontHinting(f, TTF_HINTING_NONE);
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        // Keep a bounded set of render sizes open.
        std::size_t renderSizes = 0;
        for (const auto& [k, v] : open_)
            if (k.second != kMetricSize) ++renderSizes;
        // Counts style and size pairs, so bold and normal at one size take two places. Metric
        // faces are neither counted nor closed. The victim is the face opened longest ago, not the
        // least recently used, because a cache hit leaves its number in opened_ unchanged.
        if (renderSizes >= kMaxOpenSizes) {
            auto oldest = opened_.end();
            for (auto it = opened_.begin(); it != opened_.end(); ++it)
                if (it->first.second != kMetricSize && (oldest == opened_.end() || it->second < oldest->second))
                    oldest = it;
            if (oldest != opened_.end()) {
                TTF_CloseFont(open_[oldest->first]);
                open_.erase(oldest->first);
                opened_.erase(oldest);
            }
        }
    }
    open_[key] = f;
    opened_[key] = ++openCounter_;
    return f;
}

// An empty result means the face lacks the character or cannot be measured. A style whose face
// fails to open is measured with the normal one.
std::optional<GlyphMetrics> SdlFont::LoadGlyph(char32_t ch, FontStyle style) const {
    TTF_Font* f = Open(style, kMetricSize);
    if (!f) f = Open(FontStyle::Normal, kMetricSize);
    if (!f || !TTF_GlyphIsProvided32(f, static_cast<Uint32>(ch))) return std::nullopt;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, static_cast<Uint32>(ch), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return std::nullopt;
    // Pixels become ems: an advance of half kMetricSize is stored as 0.5.
    const float em = static_cast<float>(kMetricSize);
    GlyphMetrics m;
    m.advance = static_cast<float>(advance) / em;
    m.xMin = static_cast<float>(minx) / em;
    m.xMax = static_cast<float>(maxx) / em;
    m.yMin = static_cast<float>(miny) / em;
    m.yMax = static_cast<float>(maxy) / em;
    return m;
}

FaceMetrics SdlFont::LoadFaceMetrics() const {
    FaceMetrics m;
    TTF_Font* f = Open(FontStyle::Normal, kMetricSize);
    if (!f) return m;
    const float em = static_cast<float>(kMetricSize);
    m.ascent = static_cast<float>(TTF_FontAscent(f)) / em;
    // SDL_ttf reports the descent as negative, below the baseline; it is stored here as a positive
    // distance.
    m.descent = static_cast<float>(-TTF_FontDescent(f)) / em;
    m.lineHeight = static_cast<float>(TTF_FontLineSkip(f)) / em;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // The top of a capital H gives the cap height; a face without an H gets an estimate from its
    // ascent.
    if (TTF_GlyphIsProvided32(f, 'H') && TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0)
        m.capHeight = static_cast<float>(maxy) / em;
    else
        m.capHeight = m.ascent * 0.875f;
    return m;
}

// The caller owns the returned surface and must free it. Glyphs are drawn white so that a tint can
// be multiplied in later.
SDL_Surface* SdlFont::RenderGlyph(char32_t ch, FontStyle style, int pixelSize) const {
    if (pixelSize < 1) return nullptr;
    TTF_Font* f = Open(style, pixelSize);
    if (!f || !TTF_GlyphIsProvided32(f, static_cast<Uint32>(ch))) return nullptr;
    return TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(ch), SDL_Color{255, 255, 255, 255});
}

// Empty text is turned away early because SDL_ttf treats zero width as an error. The surface
// belongs to the caller here too.
SDL_Surface* SdlFont::RenderText(const std::string& utf8, FontStyle style, int pixelSize) const {
    if (pixelSize < 1 || utf8.empty()) return nullptr;
    TTF_Font* f = Open(style, pixelSize);
    if (!f) return nullptr;
    return TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
}

std::string SdlFont::familyName() const {
    TTF_Font* f = Open(FontStyle::Normal, kMetricSize);
    const char* n = f ? TTF_FontFaceFamilyName(f) : nullptr;
    return n ? n : "";
}

}  // namespace engine

#pragma once
// Glyph images packed into a few large textures, so the glyphs of a text draw in one batch.
// A glyph is rendered once per font, style, pixel size and character, cropped to its inked
// pixels (the layout's glyph box is where those pixels go). When every page is full the atlas
// starts over; the caller draws what it has batched first.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/text/Font.h"

namespace engine {

class SdlFont;

class SdlGlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 4;
    // Larger glyphs are rendered at this size and scaled up.
    static constexpr int kMaxPixelSize = 160;

    struct Glyph {
        SDL_Texture* page = nullptr;  // nullptr: nothing to draw (a blank glyph)
        SDL_FPoint uvMin{};           // top-left in the page
        SDL_FPoint uvMax{};
    };

    explicit SdlGlyphAtlas(SDL_Renderer* renderer);
    ~SdlGlyphAtlas();
    SdlGlyphAtlas(const SdlGlyphAtlas&) = delete;
    SdlGlyphAtlas& operator=(const SdlGlyphAtlas&) = delete;

    enum class Result { Ok, Missing, Full };
    // Finds or makes the glyph. Missing: the face has no such glyph. Full: no room; call
    // Clear (after drawing what uses the pages) and ask again.
    Result Get(const SdlFont& font, char32_t ch, FontStyle style, int pixelSize, Glyph& out);
    void Clear();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

private:
    struct Key {
        const SdlFont* font;
        char32_t ch;
        std::uint16_t size;
        std::uint8_t style;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    struct Entry {
        Glyph glyph;
        bool missing = false;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfY = 0, shelfH = 0, cursorX = 0;
    };
    bool Place(int w, int h, int& page, int& x, int& y);

    SDL_Renderer* renderer_;
    std::vector<Page> pages_;
    std::unordered_map<Key, Entry, KeyHash> glyphs_;
    std::vector<std::uint32_t> scratch_;
};

}  // namespace engine

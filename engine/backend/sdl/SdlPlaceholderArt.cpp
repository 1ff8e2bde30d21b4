/*
 * Generates a tile per name and packs the tiles into shared texture pages. Get looks the name up
 * and, on a miss, has MakeImage draw the tile on a surface, with its colour from ColorOf and its
 * letters from InitialsOf, then uploads it to the next free slot. Slots are handed out in order
 * and never given back, so used_ alone decides both page and position.
 */
#include "engine/backend/sdl/SdlPlaceholderArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/backend/sdl/SdlFont.h"
#include "engine/backend/sdl/SdlFontLibrary.h"

namespace engine {

namespace {

// 32-bit FNV-1a. Its result is fixed by the bytes alone, which std::hash does not promise between
// programs, so a name keeps its colour from run to run.
std::uint32_t Fnv1a(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (const char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

bool IsAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }

// Length of the UTF-8 sequence starting with this byte.
std::size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    // A stray continuation byte or an invalid first byte counts as one byte, so a scan still moves
    // forward on malformed text.
    return 1;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

SdlPlaceholderArt::SdlPlaceholderArt(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlPlaceholderArt::~SdlPlaceholderArt() {
    // The pages belong to the renderer, so this must run before the renderer is destroyed.
    for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
}

Color SdlPlaceholderArt::ColorOf(std::string_view name) {
    const std::uint32_t h = Fnv1a(name);
    // Different bits of the hash drive each part, with saturation kept in 0.45 to 0.74 and value
    // in 0.70 to 0.89. "a" hashes to 3826002220, which gives hue 340/360, saturation 0.65 and
    // value 0.80.
    const float hue = static_cast<float>(h % 360u) / 360.0f;
    const float sat = 0.45f + static_cast<float>((h >> 9) % 30u) / 100.0f;
    const float val = 0.70f + static_cast<float>((h >> 17) % 20u) / 100.0f;
    return Color::HSVToRGB(hue, sat, val);
}

std::string SdlPlaceholderArt::InitialsOf(std::string_view name) {
    std::string out;
    int letters = 0;
    bool inWord = false;
    unsigned char prev = 0;
    for (std::size_t i = 0; i < name.size() && letters < 2;) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A sequence cut off by the end of the name is limited to the bytes that are left.
        const std::size_t len = std::min(SequenceLength(c), name.size() - i);
        // Bytes outside ASCII count as letters, so an accented or non-Latin character can be an
        // initial and is copied whole. In a run of capitals only the first one starts a word:
        // "HUDPanel" gives "H".
        const bool wordChar = c >= 0x80 || IsAsciiAlnum(c);
        // A new word starts after a separator, or at a capital that follows a small letter.
        const bool starts = wordChar && (!inWord || (IsUpper(c) && IsLower(prev)));
        if (starts) {
            if (c < 0x80)
                out.push_back(static_cast<char>(IsLower(c) ? c - 'a' + 'A' : c));
            else
                out.append(name.substr(i, len));
            ++letters;
        }
        inWord = wordChar;
        prev = c;
        i += len;
    }
    // A name with no letters or digits, or an empty one, still gets a visible mark.
    return out.empty() ? std::string("?") : out;
}

SDL_Surface* SdlPlaceholderArt::MakeImage(std::string_view name) {
    // RGBA32 means the bytes R, G, B, A in memory on every platform, which the byte writes below
    // rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const Color fill = ColorOf(name);
    const Color edge = fill * 0.6f;
    const float radius = kSize * 0.22f;
    const float border = 3.0f;
    const float half = kSize * 0.5f;
    SDL_LockSurface(s);
    for (int y = 0; y < kSize; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < kSize; ++x) {
            // Signed distance to the rounded square (negative inside).
            const float px = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - 1.0f - radius);
            const float py = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - 1.0f - radius);
            const float ox = std::max(px, 0.0f), oy = std::max(py, 0.0f);
            // Outside a corner's centre the first term is the distance to that centre, and
            // elsewhere the second keeps d negative inside. In the middle row, x = 0 gives d = 0.5
            // and coverage 0, while x = 1 gives -0.5 and full coverage. Pixels 1 to 3 have d above
            // -3 and form the edge, and x = 4 is the first fill pixel.
            const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(px, py), 0.0f) - radius;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            const Color c = d > -border ? edge : fill;
            row[x * 4 + 0] = Byte(c.r);
            row[x * 4 + 1] = Byte(c.g);
            row[x * 4 + 2] = Byte(c.b);
            row[x * 4 + 3] = Byte(coverage);
        }
    }
    SDL_UnlockSurface(s);

    // Without a font, or when the text cannot be rendered, the tile is still returned, just
    // without letters.
    if (auto font = SdlFontLibrary::BoldFont()) {
        const std::string initials = InitialsOf(name);
        const int px = initials.size() > 1 ? kSize * 2 / 5 : kSize / 2;
        if (SDL_Surface* text = font->RenderText(initials, FontStyle::Normal, px)) {
            // Dark letters on light tiles, light letters on dark ones.
            const float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
            const std::uint8_t ink = luminance > 0.6f ? 30 : 250;
            SDL_SetSurfaceColorMod(text, ink, ink, ink);
            SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
            SDL_Rect dst{(kSize - text->w) / 2, (kSize - text->h) / 2, text->w, text->h};
            if (dst.w > kSize - 8) {
                // Wide initials are shrunk to fit the tile.
                const float k = static_cast<float>(kSize - 8) / static_cast<float>(dst.w);
                // Text 112 wide and 40 high has k = 0.5 and becomes 56 x 20 at (4, 22).
                dst.w = kSize - 8;
                dst.h = static_cast<int>(static_cast<float>(dst.h) * k);
                dst.x = 4;
                dst.y = (kSize - dst.h) / 2;
                SDL_BlitScaled(text, nullptr, s, &dst);
            } else {
                SDL_BlitSurface(text, nullptr, s, &dst);
            }
            SDL_FreeSurface(text);
        }
    }
    return s;
}

// The returned reference stays valid as more names are added, since an unordered_map does not move
// its elements and none are erased here. A failed tile is stored too, with a null page, so that
// name is not tried again.
const SdlPlaceholderArt::Art& SdlPlaceholderArt::Get(const std::string& name) {
    if (auto it = art_.find(name); it != art_.end()) return it->second;
    Art art;
    const int perPage = kPerRow * kPerRow;
    const int page = used_ / perPage;
    if (page >= static_cast<int>(pages_.size())) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            // A new texture's contents are undefined, so the whole page starts out transparent.
            const std::vector<std::uint8_t> clear(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
            SDL_UpdateTexture(t, nullptr, clear.data(), kPageSize * 4);
            pages_.push_back(t);
        }
    }
    if (page < static_cast<int>(pages_.size())) {
        SDL_Surface* image = MakeImage(name);
        // The tile is RGBA32 but the page is ARGB8888, and SDL_UpdateTexture copies pixels without
        // converting them.
        SDL_Surface* s = image ? SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (image) SDL_FreeSurface(image);
        if (s) {
            // A page holds 16 * 16 = 256 tiles. With used_ at 300 the page is 1 and the slot 44,
            // which is column 12, row 2, at pixel (768, 128).
            const int slot = used_ % perPage;
            const SDL_Rect dst{(slot % kPerRow) * kSize, (slot / kPerRow) * kSize, kSize, kSize};
            SDL_UpdateTexture(pages_[static_cast<std::size_t>(page)], &dst, s->pixels, s->pitch);
            SDL_FreeSurface(s);
            // Counted only after the upload, so a tile that could not be made leaves its slot for
            // the next name.
            ++used_;
            // Half a pixel in, so filtering never reads the neighbouring tile.
            const float k = 1.0f / static_cast<float>(kPageSize);
            art.page = pages_[static_cast<std::size_t>(page)];
            art.uvMin = {(static_cast<float>(dst.x) + 0.5f) * k, (static_cast<float>(dst.y) + 0.5f) * k};
            art.uvMax = {(static_cast<float>(dst.x + kSize) - 0.5f) * k, (static_cast<float>(dst.y + kSize) - 0.5f) * k};
        }
    }
    return art_.emplace(name, art).first->second;
}

}  // namespace engine

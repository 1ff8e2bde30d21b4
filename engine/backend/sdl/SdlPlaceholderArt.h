#pragma once
// Art for sprites that have none yet: a rounded tile in a colour taken from the sprite's name,
// with the name's initials on it, so every object is visible and tell-apart before its art
// exists. Made on first use per name and packed into shared pages, so placeholders batch.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/math/Color.h"

namespace engine {

class SdlPlaceholderArt {
public:
    static constexpr int kSize = 64;  // pixels of the generated image
    static constexpr int kPageSize = 1024;
    static constexpr int kPerRow = kPageSize / kSize;

    struct Art {
        SDL_Texture* page = nullptr;  // nullptr only when SDL cannot make one
        SDL_FPoint uvMin{};           // top-left in the page
        SDL_FPoint uvMax{};
    };

    explicit SdlPlaceholderArt(SDL_Renderer* renderer);
    ~SdlPlaceholderArt();
    SdlPlaceholderArt(const SdlPlaceholderArt&) = delete;
    SdlPlaceholderArt& operator=(const SdlPlaceholderArt&) = delete;

    // The art for the name.
    const Art& Get(const std::string& name);

    // The tile colour of a name: a hue from a hash of the name, always the same for a name.
    static Color ColorOf(std::string_view name);
    // Up to two initials: the first letter of the first two words ("Carrot_Seed" -> "CS",
    // "farmHouse" -> "FH", "bee" -> "B"), upper case for ASCII letters.
    static std::string InitialsOf(std::string_view name);
    // The image as an RGBA32 surface (the caller frees it); for the texture and for tests.
    static SDL_Surface* MakeImage(std::string_view name);

private:
    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> pages_;
    int used_ = 0;  // slots taken, over all pages
    std::unordered_map<std::string, Art> art_;
};

}  // namespace engine

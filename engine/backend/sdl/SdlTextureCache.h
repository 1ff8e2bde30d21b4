#pragma once
// The SDL textures of the engine's Texture2D assets: uploaded on first use and again whenever
// the asset's version moves on (Apply), flipped so that SDL's top row is the asset's top row.
// Entries of assets that no longer exist are dropped by Sweep.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/Texture2D.h"

namespace engine {

class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // nullptr when SDL cannot make the texture (logged once per asset). `opaque` tells whether
    // every pixel is fully opaque (such textures may be copied without blending).
    SDL_Texture* Get(const std::shared_ptr<Texture2D>& texture, bool* opaque = nullptr);
    // Frees the textures of assets that are gone.
    void Sweep();
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::weak_ptr<Texture2D> asset;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        FilterMode filter = FilterMode::Bilinear;
        bool failed = false;
        bool opaque = false;
    };
    void Upload(const Texture2D& asset, Entry& e);

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture2D*, Entry> entries_;
    std::vector<std::uint32_t> scratch_;
};

}  // namespace engine

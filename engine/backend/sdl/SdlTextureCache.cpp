/*
 * Keeps one SDL texture per engine texture and hands it out for drawing. Get finds or makes the
 * entry, has Upload convert the pixels when the asset is new or its version has changed, and
 * adjusts the scale mode when just the filter differs. Entries are keyed by the asset's address
 * but hold it weakly, so the cache keeps no asset alive; Sweep later frees what belonged to dead
 * ones.
 */
#include "engine/backend/sdl/SdlTextureCache.h"


#include "engine/core/Log.h"

namespace engine {

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// SDL destroys a renderer's textures together with the renderer, so the cache has to go first.
SdlTextureCache::~SdlTextureCache() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<Texture2D>& texture, bool* opaque) {
    if (!texture) return nullptr;
    auto it = entries_.find(texture.get());
    // A dead asset locks to null, which also differs from the texture asked for, so a stale entry
    // under a reused address is caught here before its old pixels can be returned.
    if (it != entries_.end() && it->second.asset.lock() != texture) {
        // The address was reused by a new asset.
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.asset = texture;
        it = entries_.emplace(texture.get(), e).first;
        Upload(*texture, it->second);
    } else if (it->second.version != texture->version() && !it->second.failed) {
        // Reached for a changed version, except after a failed creation: that entry keeps its null
        // texture, which stops a retry and a new log line on each change.
        Upload(*texture, it->second);
    }
    Entry& e = it->second;
    // A filter change needs no new pixels, just another scale mode on the existing texture.
    if (e.texture && e.filter != texture->filterMode()) {
        e.filter = texture->filterMode();
        SDL_SetTextureScaleMode(e.texture, e.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    if (opaque) *opaque = e.opaque;
    return e.texture;
}

void SdlTextureCache::Upload(const Texture2D& asset, Entry& e) {
    // Recorded before anything can fail, so the entry counts as handled for this version either
    // way.
    e.version = asset.version();
    const int w = asset.width();
    const int h = asset.height();
    if (!e.texture) {
        // ARGB8888: the format SDL's blitters are fastest with.
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!e.texture) {
            e.failed = true;
            Log::Error("Texture '{0}' could not be made for drawing: {1}", asset.name(), SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        e.filter = asset.filterMode();
        SDL_SetTextureScaleMode(e.texture, e.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    const auto src = asset.data();
    scratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const auto uw = static_cast<std::size_t>(w);
    const bool rgba = asset.format() == TextureFormat::RGBA8;
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        // The asset's row 0 is its bottom row; SDL's is the top one.
        std::uint32_t* out = scratch_.data() + static_cast<std::size_t>(h - 1 - y) * uw;
        const std::uint8_t* in = src.data() + static_cast<std::size_t>(y) * uw * (rgba ? 4 : 1);
        for (std::size_t x = 0; x < uw; ++x) {
            // A format other than RGBA8 is read as one byte per pixel, which goes to red with
            // green and blue at 0 and full alpha.
            const std::uint32_t r = rgba ? in[x * 4] : in[x];
            const std::uint32_t g = rgba ? in[x * 4 + 1] : 0;
            const std::uint32_t b = rgba ? in[x * 4 + 2] : 0;
            const std::uint32_t a = rgba ? in[x * 4 + 3] : 255;
            // One pixel with alpha 254 is enough to make the whole texture count as not opaque.
            opaque = opaque && a == 255;
            // Alpha takes the top byte: red 255, green 128, blue 0 and alpha 255 pack to
            // 0xFFFF8000.
            out[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    e.opaque = opaque;
    SDL_UpdateTexture(e.texture, nullptr, scratch_.data(), w * 4);
}

void SdlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.asset.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry, so the iterator is advanced by hand just in the other
            // branch.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

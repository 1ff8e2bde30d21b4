/*
 * Keeps a filtered list in step with its input by checking before rebuilding: the count first,
 * then renderer by renderer until one disagrees with the cache.
 */
#include "game/world/SpriteCacheManager.h"

#include <algorithm>

void SpriteCacheManager::UpdateCache(Renderers renderers, const CloudSet& clouds) {
    bool same = lastSpriteCount == static_cast<int>(renderers.size());
    for (std::size_t i = 0; same && i < renderers.size(); ++i) {
        const bool cloud = clouds.count(renderers[i]) > 0;
        const bool cached = std::any_of(cachedSprites_.begin(), cachedSprites_.end(),
                                        [&](const auto& c) { return c.Get() == renderers[i]; });
        // Equal flags mean a cloud still cached or another renderer not cached yet; either ends
        // the loop.
        same = cloud != cached;
    }
    if (!same) RebuildCache(renderers, clouds);
}

void SpriteCacheManager::RebuildCache(Renderers renderers, const CloudSet& clouds) {
    cachedSprites_.clear();
    for (engine::SpriteRenderer* r : renderers)
        if (!clouds.count(r)) cachedSprites_.emplace_back(r);
    // Clouds count too, since UpdateCache compares against the whole input.
    lastSpriteCount = static_cast<int>(renderers.size());
}

#pragma once
// A list of the scene's sprite renderers that are not clouds, rebuilt only when the renderers
// handed in change. Nothing in the game calls it; it schedules no work of its own.
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

class SpriteCacheManager : public engine::Component {
public:
    using Renderers = std::span<engine::SpriteRenderer* const>;
    using CloudSet = std::unordered_set<const engine::SpriteRenderer*>;

    int lastSpriteCount = -1;

    const std::vector<engine::Ref<engine::SpriteRenderer>>& CachedSprites() const { return cachedSprites_; }

    // Rebuilds unless the count is the same and every renderer below it is either a cloud or
    // cached (not both).
    void UpdateCache(Renderers renderers, const CloudSet& clouds);
    // The renderers that are not clouds, in order; the count remembered.
    void RebuildCache(Renderers renderers, const CloudSet& clouds);

private:
    std::vector<engine::Ref<engine::SpriteRenderer>> cachedSprites_;
};

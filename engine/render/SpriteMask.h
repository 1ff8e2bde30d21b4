#pragma once
// A sprite-shaped mask. Sprite renderers with VisibleInsideMask draw only where a mask covers
// them, VisibleOutsideMask only where none does (a stencil in the back end; data headless).
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteMask : public Renderer {
public:
    SpriteMask() = default;
    SpriteMask(const SpriteMask&) = default;

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    // The sprite's bounds through the transform (empty at the position without a sprite).
    Bounds bounds() const override;

private:
    SpritePtr sprite_;
};

}  // namespace engine

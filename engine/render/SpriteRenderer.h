#pragma once
// Draws a sprite at its object's transform, tinted by a colour (alpha multiplies), optionally
// mirrored, in its sorting layer and order, optionally clipped by sprite masks.
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteSortPoint {
    Center,  // the world bounds' centre
    Pivot,   // the object's position
};

enum class SpriteMaskInteraction {
    None,
    VisibleInsideMask,   // drawn only where a sprite mask covers it
    VisibleOutsideMask,  // drawn only where no sprite mask covers it
};

class SpriteRenderer : public Renderer {
public:
    using SpriteChangedCallback = std::function<void(SpriteRenderer&)>;
    using CallbackId = int;

    SpriteRenderer() = default;
    // Copies everything but the sprite-changed callbacks.
    SpriteRenderer(const SpriteRenderer& other);

    const SpritePtr& sprite() const { return sprite_; }
    // A different sprite (by identity) calls every sprite-changed callback before returning.
    void SetSprite(SpritePtr sprite);
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    SpriteSortPoint spriteSortPoint() const { return sortPoint_; }
    void SetSpriteSortPoint(SpriteSortPoint p) { sortPoint_ = p; }
    SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction_ = m; }

    // The sprite's bounds in local space, mirrored by the flips; empty at the origin without a sprite.
    Bounds localBounds() const;
    // The local bounds through the transform, as an axis-aligned box.
    Bounds bounds() const override;
    Vec3 SortPoint() const override;

    // Called synchronously, in the order added, whenever the sprite changes identity (also when
    // an animation sets it). A throwing callback is logged and the rest still run.
    CallbackId AddSpriteChangedCallback(SpriteChangedCallback callback);
    // Unknown ids are ignored.
    void RemoveSpriteChangedCallback(CallbackId id);

private:
    SpritePtr sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteSortPoint sortPoint_ = SpriteSortPoint::Center;
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
    std::vector<std::pair<CallbackId, SpriteChangedCallback>> callbacks_;
    CallbackId nextCallbackId_ = 1;
};

}  // namespace engine

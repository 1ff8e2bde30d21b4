/*
 * Works out where a sprite lies in the world: its box is mirrored by the flips, then taken through
 * the transform, and the sort point is that box's centre or the object's position. Replacing the
 * sprite runs the registered callbacks, each under a guard.
 */
#include "engine/render/SpriteRenderer.h"

#include <stdexcept>

#include "engine/core/Guard.h"
#include "engine/core/Transform.h"

namespace engine {

SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Renderer(other),
      sprite_(other.sprite_),
      color_(other.color_),
      flipX_(other.flipX_),
      flipY_(other.flipY_),
      sortPoint_(other.sortPoint_),
      maskInteraction_(other.maskInteraction_) {}

void SpriteRenderer::SetSprite(SpritePtr sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    if (callbacks_.empty()) return;
    // A callback may add or remove callbacks while it runs.
    const auto callbacks = callbacks_;
    // Looping over the copy means a callback removed during this round may still run, and one
    // added waits for the next change.
    for (const auto& [id, fn] : callbacks)
        Guard("SpriteRenderer sprite changed callback : Error, ", [&] { fn(*this); });
}

Bounds SpriteRenderer::localBounds() const {
    if (!sprite_) return Bounds(Vec3::zero(), Vec3::zero());
    Bounds b = sprite_->bounds();
    // Mirroring about the local origin moves only the centre: a box from x -1 to 3 has centre 1,
    // and flipped it spans -3 to 1.
    if (flipX_) b.center.x = -b.center.x;
    if (flipY_) b.center.y = -b.center.y;
    return b;
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite_) return Bounds(transform().position(), Vec3::zero());
    return TransformBounds(transform().localToWorldMatrix(), localBounds());
}

Vec3 SpriteRenderer::SortPoint() const {
    return sortPoint_ == SpriteSortPoint::Pivot || !sprite_ ? transform().position() : bounds().center;
}

SpriteRenderer::CallbackId SpriteRenderer::AddSpriteChangedCallback(SpriteChangedCallback callback) {
    if (!callback) throw std::invalid_argument("SpriteRenderer::AddSpriteChangedCallback: empty callback");
    const CallbackId id = nextCallbackId_++;
    callbacks_.emplace_back(id, std::move(callback));
    return id;
}

void SpriteRenderer::RemoveSpriteChangedCallback(CallbackId id) {
    std::erase_if(callbacks_, [id](const auto& c) { return c.first == id; });
}

}  // namespace engine

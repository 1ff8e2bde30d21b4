/*
 * Carries the sprite's local bounds through localToWorldMatrix, or gives a zero-size box without a
 * sprite.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds SpriteMask::bounds() const {
    if (!sprite_) return Bounds(transform().position(), Vec3::zero());
    return TransformBounds(transform().localToWorldMatrix(), sprite_->bounds());
}

}  // namespace engine

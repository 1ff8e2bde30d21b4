#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale. Sprites are
// immutable shared assets compared by identity (compare the SpritePtr, never the contents).
#include <memory>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;
    static constexpr float kPlaceholderPixelsPerUnit = 16.0f;

    // rect: pixels of the texture, measured from its bottom-left; it must lie inside the texture
    // and have a positive size. pivot: pixels from the rect's bottom-left (may lie outside the
    // rect). pixelsPerUnit > 0. Anything else throws std::invalid_argument naming the sprite.
    static SpritePtr Create(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                            float pixelsPerUnit = kDefaultPixelsPerUnit);
    // A plain white 16 x 16 quad at 16 pixels per unit, pivot in its centre, carrying the name of
    // the sprite it stands in for. Every call makes a new sprite; SpriteRegistry keeps one per name.
    static SpritePtr Placeholder(std::string name);

    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vec2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    bool isPlaceholder() const { return placeholder_; }

    // Local bounds in world units: size = rect size / ppu, the pivot at the origin. z is flat.
    const Bounds& bounds() const { return bounds_; }

private:
    struct Token {
        explicit Token() = default;
    };

public:
    Sprite(Token, std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float ppu,
           bool placeholder);

private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    bool placeholder_;
    Bounds bounds_;
};

// "name" for log lines; "null" for no sprite.
std::string ToText(const SpritePtr& sprite);

}  // namespace engine

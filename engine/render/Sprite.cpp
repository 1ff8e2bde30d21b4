/*
 * Builds immutable sprites and works out their local bounds once, in the constructor. Create
 * checks its input first, since the constructor divides by ppu unchecked; Placeholder skips the
 * checks because its rect, pivot and scale are fixed. Placeholder sprites share one white texture
 * made on first use.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// The static initialiser runs once, so a change to this texture would show in all placeholders.
std::shared_ptr<Texture2D> PlaceholderTexture() {
    static const std::shared_ptr<Texture2D> texture = [] {
        auto t = std::make_shared<Texture2D>(16, 16, TextureFormat::RGBA8);
        t->SetName("Placeholder");
        t->SetFilterMode(FilterMode::Point);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) t->SetPixel(x, y, Color::white());
        t->Apply();
        return t;
    }();
    return texture;
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

Sprite::Sprite(Token, std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float ppu,
               bool placeholder)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(ppu),
      placeholder_(placeholder) {
    const Vec3 size(rect.width / ppu, rect.height / ppu, 0.0f);
    // Puts the pivot at the origin and scales pixels to units: a 32 x 16 rect with pivot (0, 0) at
    // ppu 16 gives size (2, 1) and centre (1, 0.5).
    const Vec3 center((rect.width * 0.5f - pivot.x) / ppu, (rect.height * 0.5f - pivot.y) / ppu, 0.0f);
    bounds_ = Bounds(center, size);
}

SpritePtr Sprite::Create(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                         float pixelsPerUnit) {
    // Reads name by reference, so the checks must run before name is moved into the sprite.
    const auto fail = [&](const std::string& why) {
        throw std::invalid_argument("Sprite '" + name + "': " + why);
    };
    if (!texture) fail("no texture");
    // NaN compares false with <= 0, so finiteness needs its own test.
    if (!Finite(pixelsPerUnit) || pixelsPerUnit <= 0.0f) fail("pixelsPerUnit must be above 0");
    if (!Finite(rect.x) || !Finite(rect.y) || !Finite(rect.width) || !Finite(rect.height) || rect.width <= 0.0f ||
        rect.height <= 0.0f)
        fail("the rect needs a positive size");
    if (rect.x < 0.0f || rect.y < 0.0f || rect.xMax() > static_cast<float>(texture->width()) ||
        rect.yMax() > static_cast<float>(texture->height()))
        fail("the rect " + ToText(rect) + " is outside the " + std::to_string(texture->width()) + " x " +
             std::to_string(texture->height()) + " texture");
    if (!Finite(pivot.x) || !Finite(pivot.y)) fail("the pivot is not finite");
    // Token is private, so outside code cannot name it, while make_shared can still reach the
    // public constructor.
    return std::make_shared<const Sprite>(Token{}, std::move(name), std::move(texture), rect, pivot, pixelsPerUnit,
                                          false);
}

SpritePtr Sprite::Placeholder(std::string name) {
    return std::make_shared<const Sprite>(Token{}, std::move(name), PlaceholderTexture(), Rect(0, 0, 16, 16),
                                          Vec2(8, 8), kPlaceholderPixelsPerUnit, true);
}

std::string ToText(const SpritePtr& sprite) { return sprite ? sprite->name() : std::string("null"); }

}  // namespace engine

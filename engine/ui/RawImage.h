#pragma once
// RawImage: a texture drawn in its rect through a uv rectangle (full-screen effects, fog).
#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    // nullptr: drawn with a plain white texture (tinted by the colour).
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
    // The part of the texture shown, in uv units (0..1 covers it once).
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect uv) { uvRect_ = uv; }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine

#pragma once
// Image: a sprite drawn in its rect, whole (Simple), nine-sliced (Sliced) or partly (Filled,
// by fillAmount along fillMethod from fillOrigin). The back end draws from these values.
#include <type_traits>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// fillOrigin values, by fill method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    // Pixels of a sprite per canvas unit at its own pixels-per-unit scale (SetNativeSize).
    static constexpr float kReferencePixelsPerUnit = 100.0f;

    Image() = default;
    Image(const Image&) = default;

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // 0..3 (see the Origin enums); anything else throws std::out_of_range.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    template <class E>
        requires std::is_enum_v<E>
    void SetFillOrigin(E origin) {
        SetFillOrigin(static_cast<int>(origin));
    }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; NaN throws std::invalid_argument.
    void SetFillAmount(float amount);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Sizes the rect to the sprite: its pixel rect x 100 / its pixels per unit. The anchors
    // close up on anchorMin so the size is the size delta. Nothing without a sprite or a
    // RectTransform.
    void SetNativeSize();

private:
    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace engine

/*
 * Checks fill values before storing them and sizes the rect so that a sprite shows at its own
 * scale.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillOrigin(int origin) {
    if (origin < 0 || origin > 3)
        throw std::out_of_range("Image fillOrigin must be 0..3, got " + std::to_string(origin));
    fillOrigin_ = origin;
}

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) throw std::invalid_argument("Image fillAmount must be a number");
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    // A sprite 64 pixels wide at 50 pixels per unit gives k = 2 and a width of 128.
    const float k = kReferencePixelsPerUnit / sprite_->pixelsPerUnit();
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite_->rect().size() * k);
}

}  // namespace engine

/*
 * Works out a canvas's scale factor from the stored settings and tells the canvas when they
 * change. Each setter checks its input, returns early when the value is the same, and otherwise
 * stores it before calling Changed, so a canvas that reads the scaler during the call sees the new
 * value. ScaleFactorFor only reads the settings.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Changed();
}

void CanvasScaler::SetScaleFactor(float factor) {
    if (!std::isfinite(factor) || factor <= 0.0f)
        throw std::invalid_argument("CanvasScaler scaleFactor must be above 0, got " + ToText(factor));
    if (factor == scaleFactor_) return;
    scaleFactor_ = factor;
    Changed();
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    if (!std::isfinite(resolution.x) || !std::isfinite(resolution.y) || resolution.x <= 0.0f ||
        resolution.y <= 0.0f)
        throw std::invalid_argument(std::string("CanvasScaler referenceResolution must be above 0 on both sides, got ") +
                                    ToText(resolution));
    if (resolution == reference_) return;
    reference_ = resolution;
    Changed();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    if (mode == match_) return;
    match_ = mode;
    Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    if (std::isnan(match)) throw std::invalid_argument("CanvasScaler matchWidthOrHeight must be a number");
    // Clamped before the comparison, so setting 1.5 when the value is already 1 counts as no
    // change.
    match = std::clamp(match, 0.0f, 1.0f);
    if (match == matchWidthOrHeight_) return;
    matchWidthOrHeight_ = match;
    Changed();
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // A surface of no pixels (a minimised window) would make the factor 0.
    const double w = std::max(1.0, static_cast<double>(screenWidth));
    const double h = std::max(1.0, static_cast<double>(screenHeight));
    // The setter keeps both reference sides above 0, and w and h are at least 1, so the ratios are
    // positive and their logarithms are defined.
    const double rw = w / static_cast<double>(reference_.x);
    const double rh = h / static_cast<double>(reference_.y);
    double s = 1.0;
    switch (match_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            const double m = matchWidthOrHeight_;
            // The ends exactly, so a pure width or height match is the plain ratio.
            if (m <= 0.0) {
                s = rw;
            } else if (m >= 1.0) {
                s = rh;
            } else {
                // Blending logarithms makes doubling and halving cancel out. With reference
                // 800x600, screen 1600x300 and match 0.5, the ratios 2 and 0.5 have logs 1 and -1,
                // which meet at 0, so s is 1; a plain average would give 1.25.
                const double lw = std::log2(rw), lh = std::log2(rh);
                s = std::exp2(lw + (lh - lw) * m);
            }
            break;
        }
        case ScreenMatchMode::Expand: s = std::min(rw, rh); break;
        case ScreenMatchMode::Shrink: s = std::max(rw, rh); break;
    }
    return static_cast<float>(s);
}

void CanvasScaler::OnActivated() { Changed(); }
void CanvasScaler::OnDeactivated() { Changed(); }

void CanvasScaler::Changed() {
    if (object().IsPrototype()) return;
    // Without a Canvas on the same object there is nothing to tell; the settings are still kept.
    if (Canvas* c = object().GetComponent<Canvas>()) c->ScalingChanged();
}

}  // namespace engine

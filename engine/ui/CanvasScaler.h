#pragma once
// CanvasScaler: on a root canvas, how canvas units map to screen pixels.
//   ConstantPixelSize     a fixed scaleFactor.
//   ScaleWithScreenSize   from referenceResolution (rw, rh) and the screen (W, H):
//     MatchWidthOrHeight  s = 2^lerp(log2(W / rw), log2(H / rh), match)
//     Expand              s = min(W / rw, H / rh)
//     Shrink              s = max(W / rw, H / rh)
// Every value stays as set whatever the mode (a scaler in another mode keeps its reference
// resolution); a change shows in the canvas's layout at once.
#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode);
    // The factor of ConstantPixelSize; above 0 and finite, else std::invalid_argument.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    Vec2 referenceResolution() const { return reference_; }
    // Both sides above 0 and finite, else std::invalid_argument.
    void SetReferenceResolution(Vec2 resolution);
    ScreenMatchMode screenMatchMode() const { return match_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    // Clamped to [0, 1]; NaN throws std::invalid_argument.
    void SetMatchWidthOrHeight(float match);

    // The scale factor for a screen of this many pixels (a side below 1 counts as 1).
    float ScaleFactorFor(float screenWidth, float screenHeight) const;

    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Changed();

    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vec2 reference_{800.0f, 600.0f};
    ScreenMatchMode match_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace engine

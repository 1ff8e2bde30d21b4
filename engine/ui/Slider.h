#pragma once
// Slider: a value between minValue and maxValue (whole numbers optionally), shown by a fill rect
// and a handle rect, changed by code or by dragging on the control. onValueChanged runs with
// the new value whenever it changes, except through SetValueWithoutNotify; setting the value
// it already has runs nothing. Changing the limits re-clamps the value.
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Slider() = default;
    Slider(const Slider&) = default;

    Event<float> onValueChanged;

    float minValue() const { return min_; }
    void SetMinValue(float value);
    float maxValue() const { return max_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float value() const { return value_; }
    // Clamped into the limits (and rounded, half to even, with whole numbers). NaN throws
    // std::invalid_argument.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range (0 when the limits are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection direction);

    // The fill stretches from the start up to the value (or, for a filled Image, its fill
    // amount follows the value); the handle sits at the value.
    RectTransform* fillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;

private:
    void Set(float value, bool notify);
    float Clamped(float value) const;
    void UpdateVisuals();
    RectTransform* DragArea() const;
    void DragTo(const PointerEvent& e);
    bool horizontal() const {
        return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
    }
    bool reversed() const {
        return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    }

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    Vec2 dragOffset_{};
};

}  // namespace engine

#pragma once
// Scrollbar: a value in [0, 1] with a handle of `size` (a fraction of the track). With
// numberOfSteps of 2 or more the value snaps to k / (numberOfSteps - 1); 0 or 1 is continuous.
// The handle is dragged along the track (the handle's parent rect, else the scrollbar's own).
// onValueChanged runs with the new value whenever it changes, except through
// SetValueWithoutNotify; setting the value it already has runs nothing.
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
public:
    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = default;

    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to [0, 1], then snapped to the steps. NaN throws std::invalid_argument.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float size() const { return size_; }
    // Clamped to [0, 1]; NaN throws std::invalid_argument.
    void SetSize(float size);
    int numberOfSteps() const { return steps_; }
    // Negative counts as 0. The value re-snaps (and notifies when it moves).
    void SetNumberOfSteps(int steps);
    ScrollbarDirection direction() const { return direction_; }
    void SetDirection(ScrollbarDirection direction);
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    void Set(float value, bool notify);
    float Snapped(float value) const;
    void UpdateVisuals();
    RectTransform* Track() const;
    // Pointer position along the track, from its start, in track units; none off the mapping.
    bool Along(const PointerEvent& e, float& along, float& length) const;
    bool horizontal() const {
        return direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft;
    }
    bool reversed() const {
        return direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom;
    }

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
    Ref<RectTransform> handle_;
    bool dragging_ = false;
    float grabOffset_ = 0.0f;  // pointer minus handle centre at the press, track units
};

}  // namespace engine

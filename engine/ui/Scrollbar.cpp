/*
 * Keeps a value and a handle size within 0..1, shows them as the handle's anchors and turns drags
 * of the handle back into values. Value changes go through Set, which snaps, stores, updates the
 * handle and then notifies. OnPointerDown records where the handle was grabbed, OnPointerDrag
 * undoes the same arithmetic to find the new value, and OnPointerUp ends the drag.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/PointerEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectUtility.h"

namespace engine {

namespace {
float& AxisOf(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

void CheckNumber(float v, const char* what) {
    if (std::isnan(v)) throw std::invalid_argument(std::string("Scrollbar ") + what + " must be a number");
}
}  // namespace

float Scrollbar::Snapped(float value) const {
    float v = Mathf::Clamp01(value);
    // Steps count the stops, both ends included: with 5, last is 4 and 0.6 becomes round(2.4) / 4
    // = 0.5. A count of 0 or 1 leaves the value continuous, and 1 would divide by zero.
    if (steps_ > 1) {
        const float last = static_cast<float>(steps_ - 1);
        v = Mathf::RoundHalfEven(v * last) / last;
    }
    return v;
}

void Scrollbar::Set(float value, bool notify) {
    CheckNumber(value, "value");
    const float v = Snapped(value);
    // Compared after snapping, so a drag that stays within one step does not notify.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::SetSize(float size) {
    CheckNumber(size, "size");
    size_ = Mathf::Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    steps = steps < 0 ? 0 : steps;
    if (steps == steps_) return;
    steps_ = steps;
    // Snaps the current value to the new stops; listeners hear of it only if it moves.
    Set(value_, true);
}

void Scrollbar::SetDirection(ScrollbarDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handle_ = Ref<RectTransform>(rect);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handle_.Get();
    if (!handle) return;
    const int axis = horizontal() ? 0 : 1;
    // Value 0.25 with size 0.2 moves 0.25 * 0.8 = 0.2, giving anchors 0.2 to 0.4, or 0.6 to 0.8
    // when reversed.
    const float movement = value_ * (1.0f - size_);
    Vec2 lo = Vec2::zero(), hi = Vec2::one();
    AxisOf(lo, axis) = reversed() ? 1.0f - movement - size_ : movement;
    AxisOf(hi, axis) = AxisOf(lo, axis) + size_;
    handle->SetAnchors(lo, hi);
}

// The handle's anchors are fractions of its parent's rect, so drags must be measured against that
// same rect; the scrollbar's own is the fallback.
RectTransform* Scrollbar::Track() const {
    if (RectTransform* h = handle_.Get())
        if (SceneObject* p = h->object().parent())
            if (auto* rt = dynamic_cast<RectTransform*>(&p->transform())) return rt;
    return dynamic_cast<RectTransform*>(&transform());
}

bool Scrollbar::Along(const PointerEvent& e, float& along, float& length) const {
    RectTransform* track = Track();
    if (!track) return false;
    const std::optional<Vec2> local = RectUtility::ScreenToLocalInRect(*track, e.position);
    if (!local) return false;
    const Rect r = track->rect();
    const int axis = horizontal() ? 0 : 1;
    length = r.size()[axis];
    along = (*local)[axis] - r.min()[axis];
    return length > 0.0f;
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
    // Only the handle drags; a press elsewhere on the track does nothing.
    dragging_ = false;
    RectTransform* handle = handle_.Get();
    if (!handle || !RectUtility::ContainsScreenPoint(*handle, e.position)) return;
    float along = 0.0f, length = 0.0f;
    if (!Along(e, along, length)) return;
    const float remaining = length * (1.0f - size_);
    const float corner = (reversed() ? 1.0f - value_ : value_) * remaining;
    // Distance from the handle's centre to the press, kept so the handle does not jump under the
    // pointer. On a track of 200 with size 0.2 and value 0.5, corner is 80 and the centre 100, so
    // a press at 110 stores 10.
    grabOffset_ = along - (corner + length * size_ * 0.5f);
    dragging_ = true;
}

void Scrollbar::OnPointerDrag(const PointerEvent& e) {
    if (!dragging_) return;
    float along = 0.0f, length = 0.0f;
    if (!Along(e, along, length)) return;
    const float remaining = length * (1.0f - size_);
    // A handle as long as the track has nowhere to go, and the division below needs a positive
    // length.
    if (!(remaining > 0.0f)) return;
    const float corner = along - grabOffset_ - length * size_ * 0.5f;
    const float v = corner / remaining;
    // Continuing that example, a drag to 126 gives corner 96 and value 96 / 160 = 0.6. Set clamps,
    // so a pointer beyond the track holds the value at an end.
    SetValue(reversed() ? 1.0f - v : v);
}

void Scrollbar::OnPointerUp(const PointerEvent&) { dragging_ = false; }

}  // namespace engine

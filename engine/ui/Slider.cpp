/*
 * Turns code calls and pointer drags into one clamped value and shows it through rect anchors. New
 * values and changed limits pass through Set, which checks, clamps, stores, moves the visuals and
 * only then notifies. A drag takes the reverse path: DragTo maps the pointer to a fraction of
 * DragArea, and SetNormalizedValue turns that into a value. OnPointerDown has to run before
 * OnPointerDrag, because it sets the dragOffset_ that DragTo subtracts.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/PointerEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectUtility.h"

namespace engine {

namespace {
float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

void CheckNumber(float v, const char* what) {
    if (std::isnan(v)) throw std::invalid_argument(std::string("Slider ") + what + " must be a number");
}
}  // namespace

float Slider::Clamped(float value) const {
    float v = Mathf::Clamp(value, min_, max_);
    if (wholeNumbers_) v = Mathf::RoundHalfEven(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    // NaN has to be stopped here: it compares unequal to everything, so the equality test below
    // would let it through.
    CheckNumber(value, "value");
    const float v = Clamped(value);
    if (v == value_) return;
    value_ = v;
    // Value and visuals are both current before listeners run, so a handler that reads the slider
    // sees the new state.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float value) {
    CheckNumber(value, "minValue");
    if (value == min_) return;
    min_ = value;
    Set(value_, true);
    // Set returns early when the value survives the new limit, yet its fraction still moves: value
    // 5 in 0 to 10 is 0.5, but in 4 to 10 it is about 0.17.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    CheckNumber(value, "maxValue");
    if (value == max_) return;
    max_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(min_, max_)) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float fraction) {
    CheckNumber(fraction, "normalizedValue");
    SetValue(Mathf::Lerp(min_, max_, fraction));
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fill_ = Ref<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handle_ = Ref<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (RectTransform* fill = fill_.Get()) {
        Vec2 lo = Vec2::zero(), hi = Vec2::one();
        Image* image = fill->object().GetComponent<Image>();
        // A filled image keeps full anchors and shows the value by its fill amount. Other fills
        // stretch: 0.25 spans anchors 0 to 0.25, or 0.75 to 1 when reversed.
        if (image && image->type() == ImageType::Filled) {
            image->SetFillAmount(n);
        } else if (reversed()) {
            Along(lo, axis) = 1.0f - n;
        } else {
            Along(hi, axis) = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handle_.Get()) {
        Vec2 lo = Vec2::zero(), hi = Vec2::one();
        // Equal anchors on the sliding axis pin the handle to one point; on the other axis it
        // spans the whole parent.
        Along(lo, axis) = Along(hi, axis) = reversed() ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::DragArea() const {
    // The rect the handle (else the fill) moves in, else the slider's own.
    if (RectTransform* h = handle_.Get())
        if (SceneObject* p = h->object().parent())
            if (auto* rt = dynamic_cast<RectTransform*>(&p->transform())) return rt;
    if (RectTransform* f = fill_.Get())
        if (SceneObject* p = f->object().parent())
            if (auto* rt = dynamic_cast<RectTransform*>(&p->transform())) return rt;
    return dynamic_cast<RectTransform*>(&transform());
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // Pressed on the handle: drag it from where it was taken; elsewhere it jumps to the pointer.
    dragOffset_ = Vec2::zero();
    // Taking the handle leaves the value alone until the first drag. If the point can't be mapped
    // into the handle, the press counts as a jump with no offset.
    if (RectTransform* h = handle_.Get(); h && RectUtility::ContainsScreenPoint(*h, e.position)) {
        if (const std::optional<Vec2> local = RectUtility::ScreenToLocalInRect(*h, e.position)) {
            dragOffset_ = *local;
            return;
        }
    }
    DragTo(e);
}

void Slider::OnPointerDrag(const PointerEvent& e) { DragTo(e); }

void Slider::DragTo(const PointerEvent& e) {
    RectTransform* area = DragArea();
    if (!area) return;
    const std::optional<Vec2> local = RectUtility::ScreenToLocalInRect(*area, e.position);
    if (!local) return;
    const Rect r = area->rect();
    const int axis = horizontal() ? 0 : 1;
    const float length = r.size()[axis];
    // Written as a negated test so that a NaN length is refused along with zero and negative ones
    // before the division.
    if (!(length > 0.0f)) return;
    // With an area starting at -100 and 200 long, a pointer at 60 and an offset of 10 give (60 -
    // 10 + 100) / 200 = 0.75, or 0.25 when reversed.
    float n = Mathf::Clamp01(((*local)[axis] - dragOffset_[axis] - r.min()[axis]) / length);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

}  // namespace engine

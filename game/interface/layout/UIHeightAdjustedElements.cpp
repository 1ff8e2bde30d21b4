/*
 * Sets the height and position of every listed row each frame. OnSceneStart collects the rows
 * once; CalculateAndAdjustChildren then advances the shared timer, adds up the forced rows and
 * eases each row towards its target. ContentFitter supplies the flags and starting heights and
 * sets the timer back to 0 on a pointer change.
 */
#include "game/interface/layout/UIHeightAdjustedElements.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/layout/ContentFitter.h"

float UIHeightAdjustedElements::timer = 0.0f;

namespace {

// The timer runs on to 1 s, past the 0.3 s of the easing, so the clamp keeps rows from
// overshooting their target.
float Eased(float t) { return std::clamp(Manager::EaseOutCubic(t / UIHeightAdjustedElements::kEaseSeconds), 0.0f, 1.0f); }

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

void UIHeightAdjustedElements::OnSceneStart() {
    rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&transform()));
    childUI.clear();
    // Only children active at this moment become rows; later ones are not laid out until this runs
    // again.
    for (engine::SceneObject* child : object().ActiveChildren()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&child->transform());
        if (!rect) continue;
        childUI.emplace_back(rect);
        if (!child->GetComponent<ContentFitter>()) child->AddComponent<ContentFitter>();
    }
}

void UIHeightAdjustedElements::OnFrame() { CalculateAndAdjustChildren(); }

void UIHeightAdjustedElements::CalculateAndAdjustChildren() {
    const engine::RectTransform* own = rectTransform.Get();
    if (!own || childUI.empty()) return;
    timer = std::min(timer + engine::Time::delta(), 1.0f);
    const float height = own->rect().height;
    const int n = static_cast<int>(childUI.size());
    const float spaces = spacing * static_cast<float>(n - 1);

    int forced = 0;
    float forcedHeight = 0.0f;
    for (const auto& ref : childUI) {
        const engine::RectTransform* row = ref.Get();
        const ContentFitter* fit = row ? row->object().GetComponent<ContentFitter>() : nullptr;
        if (fit && fit->forcedSize) {
            ++forced;
            // The present height counts, not the target, so the other rows give way only as fast
            // as the forced one grows.
            forcedHeight += row->rect().height;
        }
    }

    float y = 0.0f;
    for (const auto& ref : childUI) {
        engine::RectTransform* row = ref.Get();
        if (!row) continue;
        const ContentFitter* fit = row->object().GetComponent<ContentFitter>();
        float h = row->rect().height;
        if (forced == 0) {
            // Equal shares: a height of 320 with three rows and a spacing of 10 gives (320 - 20) /
            // 3 = 100 each.
            h = Lerp(h, (height - spaces) / static_cast<float>(n), Eased(timer));
        } else if (fit && fit->forcedSize) {
            const float target = fit->currentlyTargeted ? fit->baseSize.y * fit->sizeMultOnHover : fit->baseSize.y;
            h = Lerp(fit->currentHeight, target, Eased(timer));
        } else if (n > forced) {
            // With the same list and the forced row at 160, the other two get (320 - 160 - 20) / 2
            // = 70 each. At 1.3 times the pace they arrive after about 0.23 s.
            const float share = (height - forcedHeight - spaces) / static_cast<float>(n - forced);
            h = Lerp(fit ? fit->currentHeight : h, share, Eased(kOthersFaster * timer));
        }
        row->SetSizeDelta(engine::Vec2(row->sizeDelta().x, h));
        row->SetAnchoredPosition(engine::Vec2(0.0f, y));
        // Positions go down from 0: three rows of 100 stand at 0, -110 and -220.
        y -= h + spacing;
    }
}

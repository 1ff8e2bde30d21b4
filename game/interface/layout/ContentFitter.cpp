/*
 * Turns pointer enter and exit into the row state that UIHeightAdjustedElements reads each frame.
 * Both events go through Changed, which sets the flags, restarts the shared timer and records the
 * heights the easing starts from.
 */
#include "game/interface/layout/ContentFitter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/layout/UIHeightAdjustedElements.h"

void ContentFitter::OnSceneStart() {
    rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&transform()));
    if (const engine::RectTransform* rect = rectTransform.Get()) baseSize = rect->sizeDelta();
}

void ContentFitter::OnHoverEnter(const engine::PointerEvent& /*e*/) { Changed(true); }
void ContentFitter::OnHoverExit(const engine::PointerEvent& /*e*/) { Changed(false); }

void ContentFitter::Changed(bool targeted) {
    currentlyTargeted = targeted;
    forcedSize = targeted;
    UIHeightAdjustedElements::timer = 0.0f;
    const engine::SceneObject* parent = object().parent();
    if (!parent) return;
    // Every sibling row is recorded, this one included, because all of them move; a stale starting
    // height would make a row jump.
    for (int i = 0; i < parent->childCount(); ++i) {
        ContentFitter* row = parent->GetChild(i).GetComponent<ContentFitter>();
        if (!row) continue;
        if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&row->transform())) row->currentHeight = rect->rect().height;
    }
}

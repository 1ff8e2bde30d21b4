/*
 * Chooses a text's rect by the runtime type of its transform, with the same cast in both
 * functions.
 */
#include "engine/text/TextRect.h"

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect TextRect(const Component& text, Vec2 ownSize, Vec2 ownPivot) {
    if (const auto* rt = dynamic_cast<const RectTransform*>(&text.transform())) return rt->rect();
    // Size 200 by 50 with pivot (0.5, 0.5) starts at (-100, -25).
    return Rect(-ownPivot.x * ownSize.x, -ownPivot.y * ownSize.y, ownSize.x, ownSize.y);
}

bool TextInCanvas(const Component& text) {
    return dynamic_cast<const RectTransform*>(&text.transform()) != nullptr;
}

}  // namespace engine

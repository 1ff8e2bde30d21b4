#pragma once
// Where a text component lays out: its RectTransform's rect under a canvas, else its own size
// around its pivot (world text).
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {

class Component;

// Local rect, y up, the transform's origin at the pivot.
Rect TextRect(const Component& text, Vec2 ownSize, Vec2 ownPivot);
// True when the component's transform is a RectTransform.
bool TextInCanvas(const Component& text);

}  // namespace engine

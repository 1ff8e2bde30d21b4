#pragma once
// The outline of a dragged rectangle of cells: a closed line of four points a tenth of a cell
// outside it, as the area drag and the sub-area drag draw it.
#include "engine/effects/LineRenderer.h"
#include "engine/math/Vec3.h"

inline void DrawAreaOutline(engine::LineRenderer& line, int loX, int loY, int hiX, int hiY) {
    constexpr float kBelow = -0.1f;
    constexpr float kAbove = 1.1f;
    constexpr int kPoints = 4;
    if (line.positionCount() < kPoints) line.SetPositionCount(kPoints);
    line.SetPosition(0, engine::Vec3(loX + kBelow, loY + kBelow, 0.0f));
    line.SetPosition(1, engine::Vec3(loX + kBelow, hiY + kAbove, 0.0f));
    line.SetPosition(2, engine::Vec3(hiX + kAbove, hiY + kAbove, 0.0f));
    line.SetPosition(3, engine::Vec3(hiX + kAbove, loY + kBelow, 0.0f));
}

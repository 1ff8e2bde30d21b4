#pragma once
#include "engine/math/Vec2.h"

namespace engine {

// A pointer notification (hover, click) as the event system sends it.
struct PointerEvent {
    int pointerId = -1;  // -1: the mouse; else the touch's fingerId
    Vec2 position;       // pixels, origin bottom-left
    int button = 0;      // mouse button 0/1/2 (0 for touches)
};

}  // namespace engine

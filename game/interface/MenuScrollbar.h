#pragma once
// The scroll range of one menu list: the wheel and the bar move its content between the two
// heights, amountOfSteps wheel notches end to end.
#include "engine/core/Ref.h"

namespace engine {
class Scrollbar;
}

struct MenuScrollbar {
    engine::Ref<engine::Scrollbar> scrollbar;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    float amountOfSteps = 10.0f;
};

#pragma once
// The component on each worker row of the worker list: the worker it shows and its focus boxes,
// in screen order (each box's parent holds the box's label picture as its child "Image").
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}  // namespace engine
class LittleGuy;

class LittleGuySlotHandler : public engine::Component {
public:
    engine::Ref<LittleGuy> littleGuyRef;
    std::vector<engine::Ref<engine::Button>> focusButtons;
};

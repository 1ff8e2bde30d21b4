#pragma once
// Operations that animation events call by name on the object they play on.
#include "engine/core/Component.h"

class AnimationFunctions : public engine::Component {
public:
    AnimationFunctions();
    // The animation event "SetObjectInactive": hides the object.
    void SetObjectInactive();
};

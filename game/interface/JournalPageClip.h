#pragma once
// Shows only those children of a journal page's scrolled content whose middle stands inside the
// page's band, so tiles scrolled out of the window draw neither over the tabs nor over the farm.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class JournalPageClip : public engine::Component {
public:
    // The scrolled holder; its children are the tiles.
    engine::Ref<engine::Transform> content;
    // The band, in the clip's own object's units.
    float top = 0.0f;
    float bottom = 0.0f;

    void OnLateFrame() override;
};

#pragma once
// A tutorial video panel: its video plays while the panel shows and pauses while it is hidden.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class VideoPlayer;
}

class VideoTutorialController : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoPlayer;

    void OnActivated() override;
    void OnDeactivated() override;
};

#pragma once
// The build variant: which store the build is for. Set in the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BuildControlManager : public engine::Component {
public:
    static engine::Ref<BuildControlManager> instance;

    bool EPICGAMES_BUILD = false;
    bool STEAM_BUILD = false;

    void OnCreated() override;
};

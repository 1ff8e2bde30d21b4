#pragma once
// ---- waiting for the ambient creatures issue: the main-thread wind model is theirs; this shell
// only lets the menu forest's wind turn find and cache it. Replace it with theirs at merge. ----
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class WindSystem : public engine::Component {
public:
    static engine::Ref<WindSystem> instance;

    void OnSceneStart() override { instance = engine::Ref<WindSystem>(this); }
};

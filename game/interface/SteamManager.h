#pragma once
// The online store's client service. This build has none, so it is never initialised.
#include "engine/core/Component.h"

class SteamManager : public engine::Component {
public:
    static bool Initialized() { return false; }
};

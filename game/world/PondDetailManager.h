#pragma once
// The ponds' reeds and lily pads. So far only the service itself; the ponds fill in the rest.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PondDetailManager : public engine::Component {
public:
    // The instance set at creation, else the first one in the scene; nullptr when none.
    static PondDetailManager* Instance();

    void OnCreated() override;

private:
    static engine::Ref<PondDetailManager> instance_;
};

#pragma once
// The ponds' reeds and lily pads. So far only the service itself; the ponds fill in the rest.
#include "engine/core/Component.h"
#include "engine/math/Vec3i.h"
#include "engine/core/Ref.h"

class PondDetailManager : public engine::Component {
public:
    // The instance set at creation, else the first one in the scene; nullptr when none.
    static PondDetailManager* Instance();

    void OnCreated() override;

    // A cell became pond water, or stopped being it: its reeds and lily pads follow. Built with
    // the ponds.
    virtual void CheckPondTile(engine::Vec3i cell);
    virtual void RemovePondTile(engine::Vec3i cell);

private:
    static engine::Ref<PondDetailManager> instance_;
};

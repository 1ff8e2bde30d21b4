#pragma once
// Day and night. So far only the flag the farm's start-up reads; day and night fill in the rest.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DayNightHandler : public engine::Component {
public:
    static engine::Ref<DayNightHandler> instance;

    bool nightTime = false;

    void OnCreated() override;
    // A building placed at night lights its lamps. Built with day and night.
    virtual void CheckLights();
};

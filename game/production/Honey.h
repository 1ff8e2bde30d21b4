#pragma once
// Fills one frame of a hive with honey; added to the hive's own object, one per filling frame,
// and reused once its honey is done.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Beehive;
class BuildingRef;

class Honey : public engine::Component {
public:
    float honeyCreationTimer = 0.0f;
    engine::Ref<Beehive> hiveRef;
    engine::Ref<BuildingRef> myRef;
    // Index into the hive's honeyTemplates.
    int honeyTemplate = -1;
    // The frame it fills: the level's frames and its index there.
    int frameLevel = 0;
    int frameIndex = 0;
    // The frame its last honey slides back on: the producer may fill another meanwhile.
    int slideLevel = 0;
    int slideIndex = 0;
    bool notProducing = true;
    engine::RoutineHandle routine;

    Honey() = default;
    Honey(const Honey&) = default;

    void StartHoney();

private:
    engine::Routine HoneyCreation();
    engine::Routine SlideBackHoneyFill();
};

#pragma once
// The findable creatures. So far only the hook a hand shake rolls for; the creatures fill it in.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

struct PlantData;

class CreatureSearchManager : public engine::Component {
public:
    static engine::Ref<CreatureSearchManager> instance;

    void OnCreated() override;
    // A creature may hide in the shaken crop at pos. Empty for now.
    virtual void SpawnFindableCreature(const PlantData* plant, engine::Vec3 pos);
};

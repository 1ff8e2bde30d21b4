#pragma once
// The worker creator. So far only what its removal calls; making workers comes with the creator.
#include "engine/core/Component.h"

class PersonCreator : public engine::Component {
public:
    PersonCreator() = default;
    PersonCreator(const PersonCreator&) = default;
    // Drops the delivered materials back on the farm (the creator is being removed). Built with
    // the creator.
    virtual void EjectAllMaterials();
};

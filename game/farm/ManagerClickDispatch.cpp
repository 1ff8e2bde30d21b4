// Manager: World click dispatch, grabbing and carrying.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Update_BuildingSeedPlaceHandler(engine::Vec3i /*cellPos*/, engine::Vec3 /*target*/, float /*delta*/) {}
void Manager::InteractWithBuilding(BuildingRef* /*building*/, const std::shared_ptr<engine::AudioClip>& /*clip*/,
                                   float /*volume*/) {}

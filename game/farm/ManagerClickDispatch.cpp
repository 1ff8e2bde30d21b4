// Manager: World click dispatch, grabbing and carrying.
#include "game/farm/Manager.h"
#include "game/interface/CursorHandler.h"

void Manager::Update_BuildingSeedPlaceHandler(engine::Vec3i /*cellPos*/, engine::Vec3 /*target*/, float /*delta*/) {}
bool Manager::SelectNGrab(engine::Vec3, engine::Vec3i, float) { return false; }
void Manager::CheckGuyHolderNull() {}
void Manager::InteractWithBuilding(BuildingRef*, const std::shared_ptr<engine::AudioClip>&, float) {}
void Manager::ReCheckHoverDetails() {
    if (CursorHandler* c = cursor.Get()) c->ShowDetails(hoveredData);
}

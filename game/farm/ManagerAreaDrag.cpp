// Manager: Area drag, sub-area drawing, pergola placement and the harvest marks of the frame loop.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Update_AreaDragHandler(float /*delta*/) {}
void Manager::Update_HarvestMarks() {}

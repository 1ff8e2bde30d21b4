// Manager: Interface scale, orientation, the layout strip and the safe area.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Update_ResolutionHandler() {}
void Manager::CallStrip() {}
void Manager::AdjustUISizing() {}
void Manager::CheckSorting_OnUIScaleChange() {}
void Manager::SortInventorySlot(engine::RectTransform* /*row*/, int /*index*/) {}

// ---------------------------------------------------------------------------- called by the orientation check
void Manager::OnOrientationChanged(engine::ScreenOrientation /*newOrientation*/) {}

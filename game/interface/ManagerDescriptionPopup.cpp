// Manager: The description pop-up.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::Update_DisplayDescriptionPopup(float /*delta*/) {}

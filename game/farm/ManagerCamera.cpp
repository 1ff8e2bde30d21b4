// Manager: The camera: per-frame movement and zoom.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::CameraMovement(float /*delta*/) {}
void Manager::OrthoAdjust(float /*zoom*/, bool /*set*/) {}
void Manager::OrthoAdjustMenu(float /*zoom*/, bool /*set*/) {}

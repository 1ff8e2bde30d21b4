// Manager: Settings: volumes on focus, display toggles and their check boxes.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::AudioFocusVolumeCheck(float /*delta*/) {}
void Manager::Settings_EnableFullScreen() {}
void Manager::CheckEdgeScroll() {}
void Manager::CheckFullScreen() {}
void Manager::CheckWindowed() {}
void Manager::CheckTopMost() {}

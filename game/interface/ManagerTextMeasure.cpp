// Manager: Measuring rendered text.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

int Manager::GetWidthOfMessage(const std::string& /*message*/, engine::RichText* /*label*/) { return 0; }

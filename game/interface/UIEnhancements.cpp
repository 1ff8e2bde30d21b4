#include "game/interface/UIEnhancements.h"

#include "engine/core/Log.h"

// ---- waiting for the interface issue
void UIEnhancements::DoWobble(float scale) { engine::Log::Error("Do Wobble with scale of {0}", scale); }
// ---- end of waiting for the interface issue

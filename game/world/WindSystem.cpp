// ---- waiting for the ambient creatures issue (see WindSystem.h) ----
#include "game/world/WindSystem.h"

engine::Ref<WindSystem> WindSystem::instance;

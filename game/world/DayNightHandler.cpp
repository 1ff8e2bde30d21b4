#include "game/world/DayNightHandler.h"

engine::Ref<DayNightHandler> DayNightHandler::instance;

void DayNightHandler::OnCreated() { instance = engine::Ref<DayNightHandler>(this); }

void DayNightHandler::CheckLights() {}

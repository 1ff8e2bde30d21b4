#include "game/workers/LittleGuy.h"

// Built with the worker record (the name table).
std::string LittleGuy::GetRandomName() { return {}; }

// Built with the worker's per-frame behaviour.
void LittleGuy::SetCurrentTask() {}

// Built with the worker's per-frame behaviour.
void LittleGuy::Squish() {}

// Built with the worker's task road.
void LittleGuy::StartPathExternal() {}
void LittleGuy::ForceCompleteTask() {}

#include "game/workers/LittleGuy.h"

// Built with the worker record (the name table).
std::string LittleGuy::GetRandomName() { return {}; }

// Built with the worker's per-frame behaviour.
void LittleGuy::SetCurrentTask() {}

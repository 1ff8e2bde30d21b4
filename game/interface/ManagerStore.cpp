// Manager: Store pages.
#include "game/farm/Manager.h"
#include "engine/platform/App.h"

// Opens one of the configured store addresses (the platform only opens http and https).
void Manager::OpenURL(const std::string& url) { engine::App::OpenURL(url); }

/*
 * Publishes the created component through the static instance reference.
 */
#include "game/interface/BuildControlManager.h"

engine::Ref<BuildControlManager> BuildControlManager::instance;

void BuildControlManager::OnCreated() { instance = engine::Ref<BuildControlManager>(this); }

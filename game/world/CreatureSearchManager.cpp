#include "game/world/CreatureSearchManager.h"

engine::Ref<CreatureSearchManager> CreatureSearchManager::instance;

void CreatureSearchManager::OnCreated() { instance = engine::Ref<CreatureSearchManager>(this); }

void CreatureSearchManager::SpawnFindableCreature(const PlantData* /*plant*/, engine::Vec3 /*pos*/) {}

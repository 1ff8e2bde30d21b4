#include "game/world/PondDetailManager.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

engine::Ref<PondDetailManager> PondDetailManager::instance_;

PondDetailManager* PondDetailManager::Instance() {
    if (PondDetailManager* p = instance_.Get()) return p;
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return nullptr;
    PondDetailManager* p = w->scene().FindFirst<PondDetailManager>();
    instance_ = engine::Ref<PondDetailManager>(p);
    return p;
}

void PondDetailManager::OnCreated() { instance_ = engine::Ref<PondDetailManager>(this); }

void PondDetailManager::CheckPondTile(engine::Vec3i /*cell*/) {}
void PondDetailManager::RemovePondTile(engine::Vec3i /*cell*/) {}

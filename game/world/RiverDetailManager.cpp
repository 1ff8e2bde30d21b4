#include "game/world/RiverDetailManager.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

engine::Ref<RiverDetailManager> RiverDetailManager::instance;

RiverDetailManager* RiverDetailManager::Instance() {
    if (RiverDetailManager* r = instance.Get()) return r;
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return nullptr;
    RiverDetailManager* r = w->scene().FindFirst<RiverDetailManager>();
    if (r) instance = engine::Ref<RiverDetailManager>(r);
    return r;
}

void RiverDetailManager::OnCreated() { instance = engine::Ref<RiverDetailManager>(this); }

// Interim: the shore search comes with the river's detail; the scene's list stands until then.
void RiverDetailManager::RiverShoreChecked() {}

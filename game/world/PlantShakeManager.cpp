/*
 * Sways plants by turning their transforms about z to an angle that a wind job computes from
 * position, time and a size factor. A late frame that passes the time gate runs either the menu
 * path or one farm or forest turn. A turn brings the transform set up to date, copies its inputs
 * into native buffers and schedules a job on them. Sets and buffers are reused, so the previous
 * job on them has to be completed first. Farm and forest turns share one handle and one holder
 * list, while menu and river jobs each have their own handle.
 */
#include "game/world/PlantShakeManager.h"

#include <algorithm>
#include <span>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformJobs.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/world/WindSystem.h"
#include "game/world/WindSystemJobSafe.h"

engine::Ref<PlantShakeManager> PlantShakeManager::instance;

namespace {

// The menu trees and the river's reeds lean as small plants.
constexpr float kMenuPlantSize = 0.1f;

// The set holds exactly these transforms, in this order (not merely as many).
template <class Transforms>
bool SameTransforms(const engine::TransformSet& set, const Transforms& transforms) {
    const auto items = set.items();
    return set.IsCreated() && items.size() == transforms.size() && std::equal(items.begin(), items.end(), transforms.begin());
}

template <class Transforms>
void RebuildWhenChanged(engine::TransformSet& set, const Transforms& transforms) {
    if (SameTransforms(set, transforms)) return;
    std::vector<engine::Transform*> raw;
    raw.reserve(transforms.size());
    // An empty reference goes into raw as a null pointer instead of being dropped, which keeps raw
    // aligned index for index with the position list.
    for (const engine::Ref<engine::Transform>& t : transforms) raw.push_back(t.Get());
    set.Dispose();
    set.Assign(raw);
}

// A new length carries no contents over, so callers fill the buffer after this and call it only
// once the job reading it is complete.
template <class T>
void SizeBuffer(engine::NativeBuffer<T>& buffer, int n) {
    if (buffer.IsCreated() && buffer.length() == n) return;
    buffer.Dispose();
    buffer.Allocate(n);
}

}  // namespace

void PlantShakeManager::OnCreated() { instance = engine::Ref<PlantShakeManager>(this); }

// Searches again whenever the cached reference is empty and may still return null; OnLateFrame
// tests for that before calling the methods that dereference the result.
Manager* PlantShakeManager::CachedManager() {
    if (Manager* m = manager.Get()) return m;
    Manager* m = Manager::Find();
    manager = engine::Ref<Manager>(m);
    return m;
}

void PlantShakeManager::OnLateFrame() {
    if (disableCPUDrivenWind) return;
    Manager* m = CachedManager();
    if (!m || !m->menuForestSetup) return;
    const float now = engine::Time::time();
    const float delta = engine::Time::delta();
    // The gate measures from the last accepted frame and drops the remainder. At 144 frames a
    // second two frames make 13.9 ms, short of 16.7, so every third frame passes, about 48 a
    // second.
    if (now - lastUpdateTime < updateInterval) return;
    lastUpdateTime = now;
    if (!m->started) {
        NewUpdate_ShakeMenuForest(now, delta);
        return;
    }
    // Completing comes before scheduling because the next turn may remake a set or buffer and
    // replaces scheduledHolders_, which the skip callback of the job in flight still reads.
    if (shakeJobRunning) {
        lastShakeJobHandle.Complete();
        shakeJobRunning = false;
    }
    // The farm goes first and the two then take turns, so each list is updated at most about 30
    // times a second. An empty list still uses up its turn.
    lastShakeJobHandle = runForestThisFrame ? NewSchedule_ForestShake(now, delta) : NewSchedule_PlantShake(now, delta);
    shakeJobRunning = true;
    runForestThisFrame = !runForestThisFrame;
}

void PlantShakeManager::OnDestroyed() {
    // The jobs read the buffers and sets below and the skip callback uses this object, so both
    // handles are completed before anything is disposed.
    if (shakeJobRunning) lastShakeJobHandle.Complete();
    if (menuJobRunning) menuShakeHandle.Complete();
    shakeJobRunning = menuJobRunning = false;
    for (engine::TransformSet* set : {&menuTransformAccessArray, &forestTransformAccessArray, &transformAccessArray})
        if (set->IsCreated()) set->Dispose();
    for (engine::NativeBuffer<engine::Vec3>* b : {&positions, &forestPositions, &menuPositions})
        if (b->IsCreated()) b->Dispose();
    for (engine::NativeBuffer<float>* b : {&shakes, &forestShakes})
        if (b->IsCreated()) b->Dispose();
}

engine::JobHandle PlantShakeManager::NewSchedule_PlantShake(float now, float delta) {
    Manager& m = *CachedManager();
    return ScheduleLists(m.allPlants, m.tran_allPlants, m.pos_allPlants, false, shakeAmounts, positions, shakes,
                         transformAccessArray, now, delta);
}

engine::JobHandle PlantShakeManager::NewSchedule_ForestShake(float now, float delta) {
    Manager& m = *CachedManager();
    return ScheduleLists(m.plantsInForest, m.tran_plantsInForest, m.pos_plantsInForest, true, forestShakeAmounts,
                         forestPositions, forestShakes, forestTransformAccessArray, now, delta);
}

// The three lists are parallel: index i must mean the same plant in each of them.
engine::JobHandle PlantShakeManager::ScheduleLists(const std::vector<engine::Ref<PlantDataHolder>>& holders,
                                                   const std::vector<engine::Ref<engine::Transform>>& transforms,
                                                   const std::vector<engine::Vec3>& plantPositions, bool forest,
                                                   std::vector<float>& amounts,
                                                   engine::NativeBuffer<engine::Vec3>& inputPositions,
                                                   engine::NativeBuffer<float>& inputShakes, engine::TransformSet& set,
                                                   float now, float delta) {
    const int n = static_cast<int>(transforms.size());
    // Lists of unequal length give a default handle and no job, rather than pairing a plant with
    // another one's data.
    if (n == 0 || holders.size() != transforms.size() || plantPositions.size() != transforms.size()) return {};
    RebuildWhenChanged(set, transforms);
    amounts.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const PlantDataHolder* h = holders[static_cast<std::size_t>(i)].Get();
        float s = 1.0f;
        // -1 marks a plant that is already shaking, and the job leaves its rotation alone, so an
        // ordinary amount must not be -1. A plant without a holder or without data keeps 1.
        if (h && h->shaking) {
            s = -1.0f;
        } else if (h && h->dataRef) {
            s = (!forest && h->isWeed) ? h->dataRef->w_shakeAmount : h->dataRef->p_shakeAmount;
        }
        amounts[static_cast<std::size_t>(i)] = s;
    }
    SizeBuffer(inputPositions, n);
    SizeBuffer(inputShakes, n);
    inputPositions.CopyFrom(plantPositions);
    inputShakes.CopyFrom(amounts);

    scheduledHolders_.assign(holders.begin(), holders.end());
    engine::TransformJobOptions options;
    options.synchronous = synchronous;
    // The -1 mark covers plants shaking at scheduling time; this second check covers those that
    // start later. It looks them up in the copied holders, so changes to the manager's list
    // meanwhile can't shift the indices.
    options.skip = [this](int i, engine::Transform&) {
        const auto index = static_cast<std::size_t>(i);
        const PlantDataHolder* h = index < scheduledHolders_.size() ? scheduledHolders_[index].Get() : nullptr;
        return h && h->shaking;
    };
    return engine::ScheduleParallelFor(
        set, options,
        [now, delta](int i, engine::TransformView& v, std::span<const engine::Vec3> pos, std::span<const float> sh) {
            const auto index = static_cast<std::size_t>(i);
            const float s = sh[index];
            if (s == -1.0f) return;
            v.SetRotation(engine::Quaternion::Euler(
                0.0f, 0.0f, WindSystemJobSafe::ThreadSafeGrabWindAtPos(pos[index], now, s, delta)));
        },
        inputPositions, inputShakes);
}

engine::JobHandle PlantShakeManager::ScheduleMenuJob(const engine::TransformSet& set,
                                                     const engine::NativeBuffer<engine::Vec3>& input, float now,
                                                     float delta) const {
    engine::TransformJobOptions options;
    options.synchronous = synchronous;
    return engine::ScheduleParallelFor(
        set, options,
        [now, delta](int i, engine::TransformView& v, std::span<const engine::Vec3> pos) {
            v.SetRotation(engine::Quaternion::Euler(
                0.0f, 0.0f,
                WindSystemJobSafe::ThreadSafeGrabWindAtPos(pos[static_cast<std::size_t>(i)], now, kMenuPlantSize, delta)));
        },
        input);
}

void PlantShakeManager::NewUpdate_ShakeMenuForest(float now, float delta) {
    Manager& m = *CachedManager();
    if (!m.windSystemSet) {
        WindSystem* wind = WindSystem::instance.Get();
        if (!wind) wind = scene().FindFirst<WindSystem>();
        m.windSystem = engine::Ref<WindSystem>(wind);
        // Set even when no wind system was found, so the scene search runs once rather than on
        // each update.
        m.windSystemSet = true;
    }
    if (menuJobRunning) {
        // Unlike the farm turn this doesn't wait: an unfinished job costs the menu one update.
        // Complete is still needed after IsCompleted, because that is when the rotations are
        // written.
        if (!menuShakeHandle.IsCompleted()) return;
        menuShakeHandle.Complete();
        menuJobRunning = false;
    }
    const std::size_t n = m.menuTreeData.size();
    if (n == 0) return;
    // The menu trees as they stand now; the list is made anew when they differ from last time.
    bool same = menuPlantTransforms.size() == n;
    for (std::size_t i = 0; same && i < n; ++i) {
        const engine::SpriteRenderer* r = m.menuTreeData[i] ? m.menuTreeData[i]->objectRef.Get() : nullptr;
        same = r && menuPlantTransforms[i] == &r->transform();
    }
    if (!same) {
        menuPlantTransforms.clear();
        menuPlantPositions.clear();
        for (const std::shared_ptr<Manager::FarmTileData>& tree : m.menuTreeData) {
            engine::SpriteRenderer* r = tree ? tree->objectRef.Get() : nullptr;
            menuPlantTransforms.emplace_back(r ? &r->transform() : nullptr);
            menuPlantPositions.push_back(r ? r->transform().position() : engine::Vec3());
        }
    }
    RebuildWhenChanged(menuTransformAccessArray, menuPlantTransforms);
    SizeBuffer(menuPositions, static_cast<int>(n));
    menuPositions.CopyFrom(menuPlantPositions);
    menuShakeHandle = ScheduleMenuJob(menuTransformAccessArray, menuPositions, now, delta);
    menuJobRunning = true;
}

// The handle, flag, set and buffer belong to the caller, and OnDestroyed here doesn't touch them,
// so the caller must complete the handle before disposing of the rest. The update interval isn't
// applied; the caller sets the pace.
void PlantShakeManager::ExternalRiverShake(engine::JobHandle& handle, bool& running,
                                           std::vector<engine::Ref<engine::Transform>>& transforms,
                                           engine::TransformSet& set, engine::NativeBuffer<engine::Vec3>& positionsArray,
                                           float time, float delta) {
    if (disableCPUDrivenWind) return;
    if (running) {
        if (!handle.IsCompleted()) return;
        handle.Complete();
        running = false;
    }
    const int n = static_cast<int>(transforms.size());
    if (n == 0) return;
    // Has to be read before the rebuild, after which the set matches the list again and the change
    // would go unnoticed.
    const bool changed = !SameTransforms(set, transforms);
    RebuildWhenChanged(set, transforms);
    if (changed || !positionsArray.IsCreated() || positionsArray.length() != n) {
        SizeBuffer(positionsArray, n);
        for (int i = 0; i < n; ++i) {
            const engine::Transform* t = transforms[static_cast<std::size_t>(i)].Get();
            positionsArray[i] = t ? t->position() : engine::Vec3();
        }
    }
    handle = ScheduleMenuJob(set, positionsArray, time, delta);
    running = true;
}

#pragma once
// The wind in the plants: at most sixty times a second it schedules one parallel job over the
// farm plants' or the forest trees' transforms (alternating), completing the last one first;
// before the farm starts it sways the main menu's forest, and the river borrows that job for its
// reeds. The lean is computed on worker threads and written at Complete on the main thread, so
// nothing between two late frames sees a plant turn; a plant whose spring shake runs is left
// alone.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/JobHandle.h"
#include "engine/core/NativeBuffer.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformSet.h"
#include "engine/math/Vec3.h"

namespace engine {
class Transform;
}
class Manager;
class PlantDataHolder;

class PlantShakeManager : public engine::Component {
public:
    static engine::Ref<PlantShakeManager> instance;
    static constexpr float updateInterval = 1.0f / 60.0f;

    // No wind job at all (farm, forest, menu or river).
    bool disableCPUDrivenWind = false;
    bool setWindVariables = false;
    // Run the jobs at once on this thread (tests); the results still wait for Complete.
    bool synchronous = false;

    std::vector<float> shakeAmounts, forestShakeAmounts;
    engine::NativeBuffer<engine::Vec3> positions, forestPositions, menuPositions;
    engine::NativeBuffer<float> shakes, forestShakes;
    engine::TransformSet menuTransformAccessArray, forestTransformAccessArray, transformAccessArray;
    std::vector<engine::Ref<engine::Transform>> menuPlantTransforms;
    std::vector<engine::Vec3> menuPlantPositions;
    engine::Ref<Manager> manager;
    bool runForestThisFrame = false;
    engine::JobHandle lastShakeJobHandle;
    bool shakeJobRunning = false;
    engine::JobHandle menuShakeHandle;
    bool menuJobRunning = false;
    float lastUpdateTime = 0.0f;

    PlantShakeManager() = default;
    PlantShakeManager(const PlantShakeManager&) = delete;

    void OnCreated() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

    engine::JobHandle NewSchedule_PlantShake(float now, float delta);
    engine::JobHandle NewSchedule_ForestShake(float now, float delta);
    void NewUpdate_ShakeMenuForest(float now, float delta);
    // The menu job over another component's transforms (the river's reeds). The positions are
    // taken from the transforms when the array is (re)made.
    void ExternalRiverShake(engine::JobHandle& handle, bool& running, std::vector<engine::Ref<engine::Transform>>& transforms,
                            engine::TransformSet& set, engine::NativeBuffer<engine::Vec3>& positionsArray, float time,
                            float delta);

private:
    // One farm or forest turn over the given lists.
    engine::JobHandle ScheduleLists(const std::vector<engine::Ref<PlantDataHolder>>& holders,
                                    const std::vector<engine::Ref<engine::Transform>>& transforms,
                                    const std::vector<engine::Vec3>& plantPositions, bool forest,
                                    std::vector<float>& amounts, engine::NativeBuffer<engine::Vec3>& inputPositions,
                                    engine::NativeBuffer<float>& inputShakes, engine::TransformSet& set, float now,
                                    float delta);
    engine::JobHandle ScheduleMenuJob(const engine::TransformSet& set, const engine::NativeBuffer<engine::Vec3>& input,
                                      float now, float delta) const;
    Manager* CachedManager();
    // The holders of the turn in flight, by index: Complete leaves a plant alone whose holder
    // began shaking after the turn was scheduled.
    std::vector<engine::Ref<PlantDataHolder>> scheduledHolders_;
};

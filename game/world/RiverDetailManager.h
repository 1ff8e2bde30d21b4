#pragma once
// The river along the farm. It finds the river's shore (the top cell of every vertical run of
// river tiles), which the farm turns into cells where workers fetch water; it hands the reeds
// and rushes along the bank to the wind's sway job; it keeps 30 hidden in-water objects (fish,
// ripples, bubbles) that each wait at a random spot along the shore, show, play their clip once
// and hide again; and it plays the creek with its sound following the camera along the river.
//
// The river tilemap must have unit cells at the origin: a world column floor(x) is read as a
// river column.
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/JobHandle.h"
#include "engine/core/NativeBuffer.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/TransformSet.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"

class Manager;

class RiverDetailManager : public engine::Component {
public:
    enum class RiverDetailType { Base = 0, Swayable = 1, Stationary = 2 };

    // One detail of the scene or one in-water object.
    struct RiverObject {
        float timer = 0.0f;  // seconds until a placed in-water object shows
        bool currentlyPlaced = false;
        bool reedOb = false;
        bool inWaterOb = false;
        bool aboveWaterOb = false;
        bool playingAnimation = false;
        engine::Ref<engine::Animator> animRef;
        engine::Ref<engine::SceneObject> obRef;
        engine::Ref<engine::SpriteRenderer> spriteRendererRef;
        engine::Ref<engine::Transform> transformRef;
        RiverDetailType typeHolder = RiverDetailType::Base;
        // Its last search failed and warned: a crowded river warns once, not every frame.
        bool searchFailed = false;
    };

    static constexpr float updateInterval = 1.0f / 60.0f;
    static constexpr int kInWaterObjects = 30;
    // The in-water search: how far from the other placed in-water objects, and how many tries.
    static constexpr float kAvoidDistance = 2.5f;
    static constexpr int kSearchAttempts = 100;

    static engine::Ref<RiverDetailManager> instance;
    // The instance, else the first one in the scene (then kept); nullptr when there is none.
    static RiverDetailManager* Instance();

    // ---- scene values ----
    engine::Ref<engine::Transform> riverAudioOb;
    engine::Ref<engine::AudioSource> riverAudioSource;
    engine::Ref<engine::Tilemap> riverWaterTilemap;
    engine::Vec2 bottomLeft{-70.0f, -29.0f};
    engine::Vec2 topRight{71.0f, -17.0f};
    // Each needs an Animator whose default state plays once.
    std::vector<engine::Template> inWaterPrefabs;
    // Only its count is read: it is part of how many leading children are not details.
    std::vector<engine::Template> aboveWaterPrefabs;
    std::vector<engine::SpritePtr> reedSprites, allSwayableSprites, allStationarySprites;
    // Rebuilds the column map every frame while set.
    bool shoreTilesChanged = false;

    // ---- state ----
    // The shore cells (x, y, 0) in scan order.
    std::vector<engine::Vec3i> shoreTilePositions;
    bool ranShoreCheck = false;
    engine::Bounds baseWaterBounds;
    // The scene's details first, then the in-water objects.
    std::vector<RiverObject> allRiverObjects;
    // The scene's details only.
    std::vector<RiverObject> spawnedWaterObs;
    std::vector<engine::Ref<engine::Transform>> swayableTransforms;
    engine::JobHandle plantSwayHandle;
    bool swayJobRunning = false;
    engine::TransformSet transformAccessArray;
    engine::NativeBuffer<engine::Vec3> positions;
    float lastUpdateTime = 0.0f;
    std::unordered_map<engine::SpritePtr, RiverDetailType> spriteTypeHolder;
    float managerHeight = 0.0f;
    bool enabledCreekSound = false;
    // Column x -> the highest shore row in it.
    std::map<int, int> shoreMaxYByX;

    RiverDetailManager() = default;
    RiverDetailManager(const RiverDetailManager&) = delete;

    // Runs the shore scan unless it ran; the farm calls it before reading shoreTilePositions.
    void RiverShoreChecked();
    void RiverTileShoreCheck();
    static std::map<int, int> CreateShoreMaxYDictionary(std::span<const engine::Vec3i> cells);
    // A shore spot of a random column of the box, keeping d from every placed record of
    // `avoid`; after n failed tries the box's centre with `succeeded` cleared (and a warning
    // unless `warn` is clear).
    static engine::Vec3 GetRandomPositionInBoundsAvoidingTransforms(const engine::Bounds& box,
                                                                    std::span<const RiverObject> avoid,
                                                                    const std::map<int, int>& columns, bool& succeeded,
                                                                    float d, int n, bool warn = true);
    // The same inside the whole box, with no column map.
    static engine::Vec3 GetRandomPositionInBoundsAvoidingTransforms(const engine::Bounds& box,
                                                                    std::span<const RiverObject> avoid, bool& succeeded,
                                                                    float d, int n);
    // The in-water records, the tail of allRiverObjects.
    std::span<const RiverObject> InWaterObjects() const;
    // Throws, naming the manager's object and the template, when an in-water template has no
    // Animator, or when there is none.
    void CheckInWaterPrefabs() const;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    Manager* CachedManager();
    void FollowCamera();
    void StepInWaterObject(RiverObject& record, float delta);

    engine::Ref<Manager> manager_;
    std::size_t firstInWater_ = 0;
};

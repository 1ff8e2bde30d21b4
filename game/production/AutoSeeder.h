#pragma once
// The seed-planting drone: a box with a small drone that, while a seed is to be had, flies out,
// places one seed on a free plantable cell beside the box (as the player places one, for a
// worker to plant), and flies back in. Seeds come from the chosen stack, or are bought with gold
// at a stack of 0; drones share their reservations of seeds and gold.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "engine/render/Sprite.h"
#include "game/farm/Manager.h"

namespace engine {
class AudioSource;
class Image;
class RichText;
class SceneObject;
class SortingGroup;
class SpriteRenderer;
class Transform;
}  // namespace engine
class AudioFadeKeeper;
class AudioManager;
class Journal;
class Translator;

class AutoSeeder : public engine::Component {
public:
    enum class DronePos { GoingOutOfBox = 0, GoingIntoBox = 1, MovingNormally = 2 };

    static constexpr float kTravelHeight = 2.0f;
    static constexpr float kPlantHeight = 0.25f;
    static constexpr float kMaskHeight = 0.33f;
    static constexpr float kHoverLayerHeight = 0.6f;
    static constexpr float kWallHeight = 1.3f;
    static constexpr float kWaitAbove = 2.2f;
    static constexpr float kPlantTime = 0.625f;
    static constexpr float kSlowFactor = 0.65f;
    static constexpr float kRiseFactor = 1.2f;
    static constexpr float kSpringStep = 0.02f;
    static constexpr float kFadeStep = 0.02f;

    int buildingLevel = 1;
    float droneSpeed = 1.6f;
    engine::Ref<engine::Transform> droneTransform;
    std::vector<engine::Ref<engine::SpriteRenderer>> droneParts;
    engine::Ref<engine::SortingGroup> droneGroup, frontWallGroup;
    std::optional<Manager::SpringValue> droneXSpring, droneYSpring, droneRotaterSpring;
    float springHeight = 0.0f;
    engine::Vec3 droneTargetPos;
    engine::Vec3i currentTarget;
    // Up, right, down, left; an empty entry where the grid has no record.
    std::vector<std::shared_ptr<Manager::FarmTileData>> tilePositions;
    // tilePositions is built; a drone that moves scans again.
    bool scanned = false;
    const Item* seedToPlant = nullptr;
    std::shared_ptr<Manager::InventoryItem> plantRef;
    int currentIndex = 0;
    bool paused = false;
    bool started = false;
    bool hasEmpty = false;
    bool hasMoreEmpty = true;
    bool giveUpNoSeeds = false;
    bool currentlyUsingSeed = false;
    bool droneOutOfBox = false;
    bool backInBox = true;
    bool droneDonePlanting = false;
    bool droneNeedsToPlant = false;
    bool droneAtPos = false;
    bool upInAir = false;
    bool aboveCenter = false;
    float moveTargetTimer = 0.0f;
    float plantingTime = 0.0f;
    bool inside = false;
    bool setWall = false;
    engine::Ref<engine::SpriteRenderer> thisRend;
    engine::SpritePtr autoSeederInside, autoSeederOutside;
    engine::Ref<engine::SceneObject> coverObject;
    engine::Ref<engine::SceneObject> UICanvas;
    engine::Ref<engine::Image> seedDisplayImage, pauseButtonImage;
    engine::Ref<Translator> seedDisplayTranslator;
    engine::Ref<engine::RichText> seedCostText;
    engine::Ref<engine::AudioSource> droneSource;
    engine::Ref<AudioFadeKeeper> audioKeeper;
    engine::RoutineHandle droneFadeRoutine;
    float currentFade = 0.0f;
    bool dontCheckUsed = false;

    // Every drone in the scene, refreshed whenever a drone starts.
    static std::vector<engine::Ref<AutoSeeder>> allSeeders;
    static void ResetStatics() { allSeeders.clear(); }

    AutoSeeder() = default;
    AutoSeeder(const AutoSeeder&) = default;

    bool GiveUpNoSeeds() const { return giveUpNoSeeds; }

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;

    void StartDrone();
    // The panel's seed arrows; 0 re-reads. Wraps both ways over the seed stacks.
    void SelectAnotherSeed(int indexAdd);
    void SetStartSeed(const Item* seed);
    void PauseAutoSeeder();
    void CheckPause();
    void EnableUI();
    void EnableUINoNotif();
    // Wakes a waiting drone when its seed or the gold for one is there.
    void CheckIfSeedsAvailable();

private:
    Manager* TheManager();
    Journal* TheJournal();
    AudioManager* TheAudio();
    void Scan();
    bool StartTripIfSeedable();
    void Trip(float dt);
    void Return(float dt);
    bool At(engine::Vec3 p) const;
    void ExitTheBox();
    void ReturnedToBox();
    void HandleSeedPlanting(const std::shared_ptr<Manager::FarmTileData>& cell, float dt);
    void MoveDrone(engine::Vec3 target, float targetHeight, float dt, DronePos kind, float factor);
    void SetMasked(bool masked);
    void StartFade(float start, float target, float fadeTime);
    engine::Routine DroneFadeSound(float start, float target, float fadeTime);
    void DisableAllOtherSameUIs();

    engine::Ref<Manager> manager_;
    engine::Ref<Journal> journal_;
    engine::Ref<AudioManager> audio_;
};

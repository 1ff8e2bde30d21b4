#pragma once
// A farm animal: once hatched and named it wanders over the farm (or inside its pasture) by path
// finding, grows hungry and eats bug food, grows a stage with its meals and, once adult, produces
// items that the workers carry to storage. The player can lift it and drop it elsewhere.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "engine/pathfinding/Path.h"
#include "game/farm/Manager.h"

namespace engine {
class Animator;
class CircleCollider;
class Seeker;
class Slider;
class SpriteRenderer;
class Transform;
}  // namespace engine

struct AnimalData;
class AnimalHome;
class Food;
class Pasture;

class Animal : public engine::Component {
public:
    static constexpr const char* kTaskEat = "eat";

    // ---- identity
    const AnimalData* data = nullptr;
    std::string playerSetName;

    // ---- growth and hunger
    float animalGrowth = 0.0f;
    bool isAdult = false;
    // 1 is full; it keeps falling below 0.
    float hungerBar = 1.0f;

    // ---- production
    bool produceOnHarvest = false;
    float produceTime = 10.0f;
    float proTimer = 0.0f;
    bool readyToProduce = false;
    bool isProducing = false;
    // The animal has produce (the worker brain lists it by it).
    bool readyToHarvest = false;

    // ---- movement
    float walkSpeed = 1.0f;
    float nextWaypointDistance = 0.2f;
    engine::Path path;
    bool hasPath = false;
    int currentWaypoint = 0;
    bool reachedEndOfPath = false;
    bool searchingForPath = false;
    bool taskCompleted = true;
    std::string taskToComplete;
    float stallTime = 0.0f;
    bool move = false;
    float timer = 0.0f;
    engine::Vec2 directionOfMovement;
    engine::Vec3i lastTile{kNoCell, kNoCell, 0};
    std::shared_ptr<Manager::FarmTileData> currentData;

    // ---- pick-up
    bool held = false;
    engine::Ref<engine::Transform> shadowObject;
    engine::Vec3 localShadowPos;
    engine::RoutineHandle routine;

    // ---- places
    bool hasPasture = false;
    engine::Ref<Pasture> pastureRef;
    engine::Ref<AnimalHome> homeRef;

    // ---- interface: the menu row and its bars
    // The index of its row in Manager::animalSlots; -1 before it is named.
    int animalSlotIndex = -1;
    engine::Ref<engine::Slider> growthSlider;
    engine::Ref<engine::Slider> hungerSlider;

    // ---- food and sound
    engine::Ref<Food> targetedFoodObject;
    float animalNoiseTimer = 0.0f;

    // ---- scene references
    // The animal's picture: on the "Hovering" layer while carried.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::CircleCollider> circleCollider;
    engine::Ref<engine::Seeker> seeker;
    engine::Ref<Manager> manager;

    Animal() = default;
    // A copy (a template's) starts without its original's path callback.
    Animal(const Animal& other);

    float Growth() const { return animalGrowth; }
    void Growth(float value) { animalGrowth = value; }
    float HungerBar() const { return hungerBar; }
    void HungerBar(float value) { hungerBar = value; }

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // A worker collects what the animal produced.
    virtual void Harvest();
    // Toggles the held state: lifted by the player, or put down again.
    virtual void Pickup();
    // Takes the controller of the growth stage; the adult shows its burst and its row's picture.
    void CheckGrowth();
    // The row's name field changed: the typed name is the animal's.
    void ChangeName();
    void AnimalSoundPlay();
    void FootStepPlay();
    void OnPathComplete(const engine::Path& p);

    // The growth stage for a growth in 0..1 among stageCount stages.
    static int StageIndex(float growth, int stageCount);
    // Seconds between two products at that hunger; a negative value: never.
    static float ProductionTime(float produceTime, float hunger);

    // Per-frame steps, in the order OnFrame runs them.
    void Moving(float delta);
    void HungerTracker(float delta);
    void AnimalItemProduction(float delta);
    void AnimalNoises(float delta);

private:
    static constexpr int kNoCell = 2147483647;

    void Decide();
    void Wander();
    void StartTask(const std::string& task, engine::Vec3 target);
    void FollowPath(float delta);
    void CompleteTask();
    void Eat();
    void StopWalking();
    void ProduceItem();
    engine::Routine ProduceItemScale();
    engine::Routine GrabAnimalMove(bool lifted);
    Manager* TheManager();
    void PlayRandom(bool call);

    int pathCallbackId_ = 0;
};

#pragma once
// A worker: its kind and stats, name and focus, the task it is doing and the road of that task
// (the path it walks in physics steps, the work timer "AnimationTime" at the target, the
// completion with its effect and experience), its watering can and its meetups. The
// operations live in four sources:
//   workers/LittleGuy.cpp        the record: kinds and stats, names, focus, capacity
//   workers/LittleGuyTask.cpp    taking a task, asking for the path, walking it, the start of work
//   workers/LittleGuyWork.cpp    the work timer, pick-up, withdrawal, the meetup talk, completion
//   workers/LittleGuyFrame.cpp   creation, the per-frame step, holding, squash, label, hat, events
//   workers/LittleGuyEmotions.cpp the emotion bubble and the gibberish talk
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "engine/pathfinding/Path.h"
#include "engine/render/Sprite.h"
#include "game/farm/Manager.h"
#include "game/shared/GuyType.h"
#include "game/shared/TasksToAccomplish.h"
#include "game/workers/Emotions.h"
#include "game/workers/ItemHeld.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Body;
class Image;
class InputField;
class RichText;
class Seeker;
class SortingGroup;
class SpriteRenderer;
class Transform;
}  // namespace engine
class AudioFadeKeeper;
class BuildingRef;
class ButtonHover;
class LanguageHandler;
struct BuildingData;
struct CosmeticData;
struct Item;
struct LittleGuyRequirements;

class LittleGuy : public engine::Component {
public:
    // One carried item, or one unit handed over.
    using ItemHeld = ::ItemHeld;

    // ---- tuning ----
    static constexpr float kWaypointSlowdownDistance = 0.2f;
    static constexpr float kLettuceSlowdown = 0.7f;
    static constexpr float kLettuceMinimumSpeed = 0.45f;
    static constexpr float kHeldItemBase = 1.2f;
    static constexpr float kHeldItemStep = 0.4f;
    static constexpr float kStallNextItem = 0.62f;
    static constexpr float kStallGoToBuilding = 0.58f;
    static constexpr float kStallFillCan = 1.6f;
    static constexpr float kFloorSpeedAdd = 0.1f;

    // ================================================================== identity, kind and stats
    std::string playerSetName;
    GuyType type = GuyType::Undefined;
    bool letucceMan = false;
    bool able_Water = false, able_Plant = false, able_Carry = false, able_Harvest = false;
    bool focus_Water = false, focus_Plant = false, focus_Carry = false, focus_Harvest = false;
    float walkSpeed = 0.0f;
    int carryCapacity = 1;
    float speedAdd = 0.0f;
    float levelup_SpeedAdd = 0.06f;
    float levelup_CarryAdd = 0.2f;
    int levelup_SpeedUpgradeLevel = 0;
    int levelup_CarryUpgradeLevel = 0;
    int levelup_ExpValue = 0;
    int levelup_PreviousExpValue = 0;
    float levelup_ExpTimer = 0.0f;
    float levelup_ExpSlowValue = 0.0f;
    int levelup_TargetExpMax = 0;
    int levelup_CurrentLevel = 0;
    int levelup_UsedLevels = 0;

    // ================================================================== task state
    bool doingTask = false;
    TasksToAccomplish taskToAccomplish = TasksToAccomplish::NoTask;
    // A cell's coordinates for tile tasks and buildings, a free point for idle tasks.
    engine::Vec2 targetPos;
    // Seconds of work left at the target.
    float animTime = 0.0f;
    engine::Ref<engine::SceneObject> objectRef;
    engine::Ref<BuildingRef> buildingToInteractWith;
    engine::Ref<BuildingRef> marketRef;
    const Item* itemTypeToGrab = nullptr;
    // Shared with the request list: the worker keeps it after it leaves the list.
    std::shared_ptr<Manager::RequestedItem> requestRef;
    bool carryLimit = false;
    int carryRequested = 0;
    // Dropped items still to be picked up on this carry trip, in pick-up order.
    std::vector<engine::Ref<engine::SceneObject>> carryList;
    // The items in hand, bottom of the stack first.
    std::vector<ItemHeld> objectsHeld;
    // No path has been asked for the current step of the task.
    bool taskCompleted = true;
    bool forcedCompleteAvoidExp = false;
    bool forcedPathGrab = false;

    // ================================================================== path following
    engine::Ref<engine::Seeker> seeker;
    bool searchingForPath = false;
    // The path being followed (its buffers are reused from path to path); hasPath says one is.
    engine::Path path;
    bool hasPath = false;
    int currentWaypoint = 0;
    float nextWaypointDistance = 0.2f;
    bool reachedEndOfPath = false;
    bool calcPath = false;
    bool move = false;
    engine::Ref<engine::Body> rb2D;
    engine::Ref<engine::Animator> anim;
    engine::Vec2i lastTile;
    std::shared_ptr<Manager::FarmTileData> currentData;

    // ================================================================== watering can
    int wateringCanFillAmount = 30;
    int waterCanFillUses = 0;
    bool shoreSideSet = false;
    bool wateringCanForceFlipDirection = false;
    bool bottomSideShore = false;

    // ================================================================== meetups
    MeetupInteractionTypes meetupType = MeetupInteractionTypes::Talking;
    engine::Ref<LittleGuy> fellaToMeet;
    bool forceFlippedAtMeetup = false;
    bool atMeetupLocation = false;
    bool passedBackInteractionFinish = false;
    bool nonTalkingInteractionDone = false;
    bool guyInteractionTimeSet = false;
    float guyInteractionTime = 0.0f;
    bool wasSitting = false;
    bool guyReactionTimeSet = false;
    float guyReactionTime = 0.0f;
    bool waitForOthersSpeech = false;
    float otherTalkingTime = 0.0f;
    bool forceVocalResponse = false;
    bool currentlyTalking = false;

    // ================================================================== presentation (the template's)
    engine::Ref<Manager> manager;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::SpritePtr baseSprite;
    engine::Ref<engine::SpriteRenderer> bucketRenderer;
    // Held items hang from it; it undoes the worker's mirror for its children.
    engine::Ref<engine::Transform> antiFlipper;
    bool flipped = false;
    engine::Ref<engine::SortingGroup> sortingGroup;
    engine::Ref<engine::SceneObject> shadowObject;
    engine::Vec2 localShadowPos;
    float shadowHeight = 0.0f;
    bool shadowAdjusting = false;
    bool currentlyHeld = false;
    bool internalHold = false;
    engine::RoutineHandle routine;
    bool pauseAbilityToThink = false;
    bool animPaused = false;
    // The worker's floating name label is shown.
    bool highlighted = false;
    Manager::HighlightObject highlightObject;
    engine::Ref<engine::RichText> actionTextRef;
    engine::Ref<engine::InputField> nameTextRef;
    engine::Ref<ButtonHover> buthover;
    float timer = 0.0f;
    bool onWaterTile = false;
    bool onDirt = false;
    float organicsBoostTime = 0.0f;
    engine::RoutineHandle harvestParticleRoutine;
    engine::Ref<LanguageHandler> language;
    bool setSquishSpring = false;
    float squishTime = 0.0f;
    Manager::SpringValue squishSpringX;
    Manager::SpringValue squishSpringY;
    bool s_Squish = false;
    const CosmeticData* cosmetic_Hat = nullptr;
    bool equippedHat = false;
    engine::Ref<engine::SpriteRenderer> hatRender;
    engine::Ref<engine::Transform> hatChild;
    engine::Ref<engine::SpriteRenderer> emotionRender;
    engine::Ref<engine::SceneObject> emotionRenderOb;
    engine::Ref<engine::Transform> emotionRenderTrans;
    engine::RoutineHandle emotionMoveRoutine;
    engine::RoutineHandle emotionAnimationTracker;
    engine::Ref<AudioFadeKeeper> audioKeeper;
    engine::Ref<engine::AudioSource> voiceBox;
    float talkingSpeed = 0.0f;
    float talkingPitch = 0.0f;

    LittleGuy() = default;
    LittleGuy(const LittleGuy& other) = default;

    // ================================================================== kinds, names, focus (LittleGuy.cpp)

    // Gives the worker a kind: the abilities, the lettuce kinds' slowdown, and the stats of the
    // record (the kind's own from SaveManager::allLittleGuyTypes when none is given). Starter
    // walks 1 and carries 2 and keeps the template's colour.
    void SetLittleGuyType(GuyType setType, const LittleGuyRequirements* guyStatHolder);
    void SetGuyStats(const LittleGuyRequirements& stats);
    // A random name of the table; the last one is never drawn.
    static std::string GetRandomName();
    // The name field changed: it becomes the name, shown as typed.
    void SetName();
    // A focus box of the worker list: "carry", "harvest", "plant" or "water" toggles that focus.
    void SetFocus(const std::string& buttonType, engine::Image* imagRef);
    // An animation event (the lifted worker's wobble).
    void DoWobble();
    // Items per trip: carryCapacity + floor(levelup_CarryAdd * carryCapacity * level), in float.
    int EffectiveCarryCapacity() const;
    // Walking speed in units per second: upgrades, the floor bonus and the held-item slowdown.
    float WalkingSpeed() const;

    // ================================================================== the task road (LittleGuyTask.cpp)

    void SetTask(engine::Vec2 target, TasksToAccomplish task, float stallTime, engine::SceneObject* ob = nullptr,
                 BuildingRef* buildingToInteract = nullptr, const Item* itemToGrab = nullptr,
                 BuildingRef* market = nullptr, const std::vector<engine::Ref<engine::SceneObject>>& itemCarryList = {});
    // Asks for the path to the current task's walking target. Nothing without a task.
    void GrabPath();
    // The player put the worker down: a new path from where it stands (virtual for the pointer's tests).
    virtual void StartPathExternal() { GrabPath(); }
    void StartPath(engine::Vec3 targetLocation);
    // The walking target of the current task (world units); none when its object has gone.
    std::optional<engine::Vec3> WalkingTarget() const;
    void OnPathComplete(const engine::Path& p);
    void OnPhysicsStep() override;
    void PathMovement(engine::Vec3 pos);
    void TaskStuff(engine::Vec3 pos);
    void EnableMove();
    void DisableMove(bool becauseStuck);
    void StartAnim();
    // The lift or put-down motion when the player picks the worker up or lets it go.
    engine::Routine GrabMove(bool check);

    // ================================================================== work and completion (LittleGuyWork.cpp)

    // The work timer: runs as the named delayed call "AnimationTime" every physics step.
    void AnimationTime();
    void CompleteTask();
    virtual void ForceCompleteTask();
    // The delivery building has gone: the carried items go back on the ground for carrying.
    void NullBuildingInteract();
    // Hands the held items to the building of kind `data`.
    void AddMaterials(const BuildingData* data);
    void ErrorCall();
    float GetHeightOfHeldItemStack(bool carrying) const;
    static bool IsPlayingAnimationClip(const engine::Animator* animator, const std::string& clipNamePrefix, int layer);
    static float GetAnimationClipLength(const engine::Animator* animator, const std::string& clipName);
    void DoWave();
    // The task can make no progress (no path, none asked for, no timer): it is given up, its
    // claim freed and a carry's items put back for carrying, without effect or experience.
    void GiveUpTask();
    bool IsStuck() const;

    // ================================================================== emotions and talk (LittleGuyEmotions.cpp)

    // Shows the emotion's bubble and animation; Null draws one of Neutral to Anger (never Rage).
    // An emotion missing from the reaction table shows nothing.
    void ShowEmotion(Emotions emotion = Emotions::Null);
    // Slides the bubble out (also the named delayed call "DisableEmotion").
    void DisableEmotion();
    engine::Routine MoveInEmotion();
    engine::Routine MoveOutEmotion();
    // Resets "emotionType" once the emotion animation has played to its end.
    engine::Routine CheckFinishEmotion();
    // Gibberish syllables for `duration` seconds, with pauses, then a random emotion.
    engine::Routine TalkForSeconds(std::vector<std::shared_ptr<engine::AudioClip>> clips, float duration,
                                   engine::Vec2 pitchRange, float interval, float pauseChance);

    // ================================================================== per frame (LittleGuyFrame.cpp)

    void OnCreated() override;
    void OnSceneStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    bool Flipped() const { return flipped; }
    void SetFlipped(bool value);
    // Rewrites the worker's action text (after a task change or a change of language).
    void SetCurrentTask();
    // The squash of a click on the worker (the pointer calls it): a squeak and a spring toward
    // 1.15 x 0.7 and back, stepped by the repeating call "Squishing".
    virtual void Squish();
    void Squishing();
    // Acts on a change of the held state: the lift or the put-down.
    void HoldCheck();
    // The pause while the worker creator makes the worker (true: nothing else this frame).
    bool StopThinkingCheck();
    // Shows or hides the floating label and keeps its texts.
    void Highlight();
    // The harvest particles and shakes of the crop being harvested, every spawnrate seconds.
    engine::Routine KeepSpawningParticlesForPlant(std::shared_ptr<Manager::FarmTileData> data, float spawnrate);
    // Animation events of the walk and sit clips.
    void FootDust(float xPos);
    void FootStepPlay();
    void SitDown(int value);

    // Experience needed at a level: round(1.07^(level + 1) * (10 (level + 1) + 40)) in float,
    // halves to even.
    static int ExperienceTarget(int level);

    // Properties read by the menus and the save.
    TasksToAccomplish GetTask() const { return taskToAccomplish; }
    engine::Vec2 GetTarget() const { return targetPos; }
    float GetStall() const { return animTime; }
    int CurrentWaypoint() const { return currentWaypoint; }
    const CosmeticData* CosmeticHat() const { return cosmetic_Hat; }
    // Stores the hat and puts it on (none: the hat picture goes).
    void SetCosmeticHat(const CosmeticData* hat);
    int LevelUpExp() const { return levelup_ExpValue; }
    // Also restarts the bar's easing clock.
    void SetLevelUpExp(int value) {
        levelup_ExpValue = value;
        levelup_ExpTimer = 0.0f;
    }
    int LevelUpTargetExp() const { return levelup_TargetExpMax; }
    float LevelUpSlowExp() const { return levelup_ExpSlowValue; }
    int LevelUpCurrentLevel() const { return levelup_CurrentLevel; }
    void SetLevelUpCurrentLevel(int value) { levelup_CurrentLevel = value; }
    int LevelUpUsedLevels() const { return levelup_UsedLevels; }
    void SetLevelUpUsedLevels(int value) { levelup_UsedLevels = value; }
    int LevelUpSpeedLevel() const { return levelup_SpeedUpgradeLevel; }
    void SetLevelUpSpeedLevel(int value) { levelup_SpeedUpgradeLevel = value; }
    int LevelUpCarryLevel() const { return levelup_CarryUpgradeLevel; }
    void SetLevelUpCarryLevel(int value) { levelup_CarryUpgradeLevel = value; }
    float LevelUpCarryAdd() const { return levelup_CarryAdd; }
    void SetLevelUpCarryAdd(float value) { levelup_CarryAdd = value; }
    float LevelUpSpeedAdd() const { return levelup_SpeedAdd; }
    void SetLevelUpSpeedAdd(float value) { levelup_SpeedAdd = value; }

private:
    Manager* TheManager();
    void HandleEquip();
    // The cell-entry effects of step 9 of the frame: Organics boost, petals, floor, surface.
    void EnterCell(Manager& m, const std::shared_ptr<Manager::FarmTileData>& record, float dt);
    void Brush(Manager& m, float dt);
    engine::Vec3 BodyPosition() const;
    // The distance of two points in x and y.
    static float Distance2D(engine::Vec3 a, engine::Vec3 b) {
        return engine::Vec2::Distance(engine::Vec2(a.x, a.y), engine::Vec2(b.x, b.y));
    }
    // Completion with its effect (giveUp: none, no experience, not counted).
    void FinishTask(bool giveUp);
    // The end of a trip's first leg (or of a watering that empties the can): idle, walking, a
    // path to be asked for the next task.
    void EndTaskStep();
    void PickUp();
    void Withdraw();
    // The meetup talk inside the timer; false holds the countdown.
    bool MeetupConversation(float dt);
    // Puts the held items tagged "Untagged" back on the ground, offered for carrying.
    void DropHeldItemsForCarrying();
    void SetAnimBool(const char* name, bool value);
    // Hands the held items to the delivery building's component of type T.
    template <class T, class HandOver>
    void HandTo(HandOver handOver);

    // The path callback this worker added to its requester; a copy of the worker has added none.
    struct CallbackSlot {
        int id = 0;
        bool sceneStarted = false;
        CallbackSlot() = default;
        CallbackSlot(const CallbackSlot&) {}
        CallbackSlot& operator=(const CallbackSlot&) { return *this; }
    };
    CallbackSlot pathCallback_;
};

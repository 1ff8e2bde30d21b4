// The work at the target: the timer "AnimationTime", the carry pick-up and the supply
// withdrawal with their second legs, the meetup talk, and completion with its effect and
// experience (the watering can included); giving up a task that cannot go on.
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Tilemap.h"
#include "game/farm/BuildingRef.h"
#include "game/interface/Journal.h"
#include "game/production/Beehive.h"
#include "game/production/CompostHeap.h"
#include "game/production/CookingPot.h"
#include "game/production/FishTrap.h"
#include "game/production/ItemRef.h"
#include "game/production/JuiceBarrel.h"
#include "game/production/TreeTapController.h"
#include "game/workers/LittleGuy.h"
#include "game/workers/PersonCreator.h"
#include "game/world/Animal.h"
#include "game/world/AudioManager.h"

namespace {

constexpr const char* kTimer = "AnimationTime";
// Looked up by exact name. If the animator has no such clip, GetAnimationClipLength gives 0 and
// standing up lasts only kStandUpExtra.
constexpr const char* kStandUpClip = "StandUp_0";
constexpr float kStandUpExtra = 0.02f;
constexpr float kMeetupFinishStall = 0.3f;
constexpr float kHighfiveFinishStall = 0.05f;
// normalizedTime counts a clip's progress as a fraction, so a clip is taken as finished at 99
// percent.
constexpr float kClipEnd = 0.99f;
constexpr float kSpeechMin = 1.8f;
constexpr float kSpeechMax = 2.6f;
constexpr float kAnswerDelayMin = -0.2f;
constexpr float kAnswerDelayMax = 0.3f;
constexpr float kReactionMin = 6.0f;
constexpr float kReactionMax = 9.0f;
constexpr float kTalkDuration = 3.0f;
constexpr float kTalkPitchLow = 0.85f;
constexpr float kTalkPitchHigh = 1.35f;
constexpr float kTalkPauseChance = 0.2f;

// Experience per finished task.
constexpr int kExpWater = 3;
constexpr int kExpPlant = 1;
constexpr int kExpHarvest = 7;
constexpr int kExpWeed = 2;
constexpr int kExpDelivery = 5;
constexpr int kExpFillCan = 12;
constexpr int kExpInteract = 9;
constexpr int kExpMeetup = 10;

constexpr const char* kResetBools[] = {"pickup", "harvest",         "watering", "carry",   "fishin",
                                       "casting", "fillCan",        "activelySitting", "satDown", "talking",
                                       "highfive", "shrug",         "waving"};
// Cleared by FinishTask after kResetBools. "sitting" stands only in this list, so dropping the
// list would leave a worker seated after its task.
constexpr const char* kMeetupBools[] = {"talking", "sitting", "activelySitting", "highfive"};

// Rounds down instead of cutting off, so that points left of or below the origin find their own
// cell: -0.5 belongs to cell -1, while a plain cast would give 0.
engine::Vec2i CellOf(engine::Vec2 target) {
    return engine::Vec2i(static_cast<int>(std::floor(target.x)), static_cast<int>(std::floor(target.y)));
}

// Returns a pointer to the manager's own entry, not a copy, so clearing currentlyTargeted through
// it really frees the building for other workers. Null when the object is null or not listed.
Manager::HarvestableObject* EntryFor(Manager& m, const engine::SceneObject* ob) {
    if (!ob) return nullptr;
    for (Manager::HarvestableObject& entry : m.brain_HarvestableObjects)
        if (entry.objectRef.Get() == ob) return &entry;
    return nullptr;
}

// Compares the entry's component type by address and returns false for another kind, which lets
// EmptyBuilding try the next one. True means the type matched and harvest was called.
template <class T, class Fn>
bool EmptyAs(const Manager::HarvestableObject& entry, Fn harvest) {
    if (entry.scriptToAccess != &engine::ComponentTypeOf<T>()) return false;
    T& building = engine::Deref(entry.objectRef.Deref().GetComponent<T>(), engine::ComponentTypeOf<T>().name.c_str());
    harvest(building);
    return true;
}

// Stops at the first matching kind. A new kind of harvestable building needs its own line here, or
// it ends in the error below.
void EmptyBuilding(const Manager::HarvestableObject& entry) {
    if (EmptyAs<TreeTapController>(entry, [](TreeTapController& b) { b.HarvestTap(); })) return;
    if (EmptyAs<JuiceBarrel>(entry, [](JuiceBarrel& b) { b.Harvest(); })) return;
    if (EmptyAs<Animal>(entry, [](Animal& b) { b.Harvest(); })) return;
    if (EmptyAs<FishTrap>(entry, [](FishTrap& b) { b.HarvestTrap(); })) return;
    if (EmptyAs<Beehive>(entry, [](Beehive& b) { b.Harvest(); })) return;
    if (EmptyAs<CookingPot>(entry, [](CookingPot& b) { b.Harvest(); })) return;
    engine::Log::Error("Missing Type of Building To Interact with of type: {0}",
                       entry.scriptToAccess ? entry.scriptToAccess->name : std::string("none"));
}

}  // namespace

// ---------------------------------------------------------------- the timer

void LittleGuy::AnimationTime() {
    // The timer repeats at this same interval, so animTime counts in seconds: with a step of 0.02,
    // a stall of 0.5 takes about 25 calls.
    const float dt = engine::Time::fixedDelta();
    engine::Animator* a = anim.Get();
    // PathMovement sets the animator to walking speed. Work plays at normal speed, which the clip
    // length used for standing up relies on.
    if (a && a->speed() != 1.0f) a->SetSpeed(1.0f);
    // While the meetup lasts, the conversation decides and animTime stands still. Once
    // passedBackInteractionFinish is set, by either worker, the conversation is skipped and only
    // the rest of animTime runs down.
    if (taskToAccomplish == TasksToAccomplish::Meetup && !passedBackInteractionFinish) {
        if (!MeetupConversation(dt)) return;
    }
    animTime -= dt;
    if (animTime > 0.0f) return;
    if (taskToAccomplish == TasksToAccomplish::Sit && a && a->GetBool("sitting")) {
        // One more expiry: the worker stands up first.
        a->SetBool("sitting", false);
        // "sitting" is now false, so the next expiry passes this branch and completes the task. A
        // stand-up clip of 0.5 seconds gives a wait of 0.52.
        animTime = GetAnimationClipLength(a, kStandUpClip) + kStandUpExtra;
        return;
    }
    if (taskToAccomplish == TasksToAccomplish::Carry) {
        // Every carry picks its item up, whatever became of its storage: the second leg chooses
        // the market again.
        PickUp();
    } else if (taskToAccomplish == TasksToAccomplish::Supply && buildingToInteractWith) {
        Withdraw();
    } else {
        // A supply trip whose building has gone takes nothing, and promises nothing any more.
        if (taskToAccomplish == TasksToAccomplish::Supply && requestRef)
            requestRef->currentItemsWaitingToBeRetrieved -= carryRequested;
        CompleteTask();
    }
    // Ends the countdown of the work just done. If a next leg was set above, StartAnim starts a
    // new countdown when the worker arrives.
    CancelInvoke(kTimer);
}

// Closes one leg without completing the task: no experience, no achievement. Held items,
// targetPos, the building and the request stay, because the second leg needs them; only FinishTask
// clears those.
void LittleGuy::EndTaskStep() {
    EnableMove();
    animTime = 0.0f;
    doingTask = false;
    taskToAccomplish = TasksToAccomplish::NoTask;
    objectRef = nullptr;
    taskCompleted = true;
}

// Takes one item per countdown, then either goes for the next or sets off to deliver. With A in
// objectRef and B and C in carryList it runs three times, stacking B one kHeldItemStep above A and
// C two.
void LittleGuy::PickUp() {
    Manager* m = TheManager();
    if (Manager::audioManagerSet) {
        if (AudioManager* audio = Manager::audioManager.Get())
            audio->PlayAudio_SoundEffect(audio->pickupItemsSound, AudioManager::kGuyPickup.volume,
                                         AudioManager::kGuyPickup.type, &object());
    }
    const bool fromObjectRef = static_cast<bool>(objectRef);
    engine::SceneObject* item = fromObjectRef ? objectRef.Get() : (carryList.empty() ? nullptr : carryList.front().Get());
    if (item) {
        const float h = fromObjectRef ? 0.0f : kHeldItemStep * static_cast<float>(objectsHeld.size());
        engine::SceneObject* holder = antiFlipper ? &antiFlipper->object() : &object();
        item->SetParent(holder, false);
        item->transform().SetLocalPosition(engine::Vec3(0.0f, h + kHeldItemBase, 0.0f));
        const ItemRef* ref = item->GetComponent<ItemRef>();
        objectsHeld.push_back(ItemHeld{ref ? ref->itemRef : nullptr, engine::Ref<engine::SceneObject>(item)});
    }
    if (fromObjectRef) {
        objectRef = nullptr;
    } else if (!carryList.empty()) {
        // The front entry goes even when its object no longer exists, so a vanished item can't
        // hold up the rest of the list.
        carryList.erase(carryList.begin());
    }
    SetAnimBool("pickup", false);
    SetAnimBool("carry", true);

    if (!objectRef && carryList.empty()) {
        // Must come before SetTask below, because it resets the task to NoTask and would wipe the
        // delivery if called afterwards.
        EndTaskStep();
        BuildingRef* building = buildingToInteractWith.Get();
        // A trip to a storage, or one whose storage was removed meanwhile, goes to the nearest
        // market there is now.
        if (m && (!building || building->dataRef == m->storage)) {
            const engine::Vec3 here = BodyPosition();
            engine::SceneObject* nearest = nullptr;
            float best = std::numeric_limits<float>::infinity();
            for (const engine::Ref<engine::SceneObject>& ref : m->markets) {
                engine::SceneObject* market = ref.Get();
                if (!market || market->IsPendingDestroy()) continue;
                const float d = Distance2D(here, market->transform().position());
                // Starting from infinity, the first live market is accepted, and with the strict
                // comparison the earlier of two equally distant ones stays. With no market at all,
                // the building and targetPos keep their old values.
                if (d < best) {
                    best = d;
                    nearest = market;
                }
            }
            if (BuildingRef* chosen = nearest ? nearest->GetComponent<BuildingRef>() : nullptr) {
                marketRef = buildingToInteractWith = engine::Ref<BuildingRef>(chosen);
                building = chosen;
                // The market's cell, as every building target is.
                const engine::Vec3 p = nearest->transform().position();
                if (const engine::Tilemap* map = m->farmTilemap.Get()) {
                    const engine::Vec3i cell = map->WorldToCell(p);
                    targetPos = engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y));
                } else {
                    targetPos = engine::Vec2(std::floor(p.x), std::floor(p.y));
                }
            }
        }
        SetTask(targetPos, TasksToAccomplish::GoToBuilding, kStallGoToBuilding, nullptr, building);
    } else {
        // More items are waiting: the task stays Carry with a fresh stall time, and taskCompleted
        // set to true asks for the path to the next item.
        animTime = kStallNextItem;
        reachedEndOfPath = false;
        taskCompleted = true;
    }
    CancelInvoke(kTimer);
}

// Takes the goods from the stock into the worker's hands and settles the request. With 5 planned
// and 3 in stock, 3 are taken, the promise falls by 5, 2 are asked for again and carryRequested
// becomes 3.
void LittleGuy::Withdraw() {
    Manager* m = TheManager();
    // The size fixed when the trip was given (a trip given without one takes a full load).
    const int planned = carryLimit || carryRequested > 0 ? carryRequested : EffectiveCarryCapacity();
    // Nothing comes from nothing: the trip takes at most what the stack holds now.
    int inStock = 0;
    if (m) m->CheckInventory(itemTypeToGrab, inStock);
    int taken = 0;
    // i counts the attempts and taken the successes, so a failed spawn uses up an attempt and the
    // loop ends after planned rounds at the latest.
    for (int i = 0; i < planned && taken < inStock && m; ++i) {
        engine::SceneObject* ob = m->SpawnItem(BodyPosition(), nullptr, itemTypeToGrab);
        if (!ob) continue;
        ob->SetParent(&object(), false);
        ob->transform().SetLocalPosition(
            engine::Vec3(0.0f, kHeldItemStep * static_cast<float>(objectsHeld.size()) + kHeldItemBase, 0.0f));
        objectsHeld.push_back(ItemHeld{itemTypeToGrab, engine::Ref<engine::SceneObject>(ob)});
        // The stock gives up a unit only after its object exists, so a failed spawn costs nothing.
        m->RemoveItems({ItemHeld{itemTypeToGrab, {}}});
        ++taken;
    }
    if (requestRef) {
        // The whole plan leaves the promise, not just what was taken: the missing part returns
        // through amountRequested, and counting it in both places would hide the need.
        requestRef->currentItemsWaitingToBeRetrieved -= planned;
        // What the stock no longer held is asked for again.
        if (taken < planned) {
            requestRef->amountRequested += planned - taken;
            if (m) m->RelistRequest(requestRef);
        }
    }
    // From here the trip's size is what it carries.
    carryRequested = taken;
    carryLimit = false;
    SetAnimBool("pickup", false);
    SetAnimBool("carry", true);
    EndTaskStep();
    // targetPos still holds the requesting building's cell.
    SetTask(targetPos, TasksToAccomplish::GoToBuilding, kStallGoToBuilding, nullptr, buildingToInteractWith.Get());
}

// One tick of a meetup. False keeps the worker in the meetup for another tick; true lets
// AnimationTime count animTime down to the end of the task.
bool LittleGuy::MeetupConversation(float dt) {
    engine::Animator* a = anim.Get();
    LittleGuy* fella = fellaToMeet.Get();
    if (fella && !fella->atMeetupLocation) return false;
    // The partner has already ended the meetup, so this worker follows. From the next tick
    // AnimationTime skips the conversation and waits out 0.3 seconds.
    if (fella && fella->passedBackInteractionFinish) {
        guyInteractionTime = 0.0f;
        passedBackInteractionFinish = true;
        animTime = kMeetupFinishStall;
        return false;
    }

    if (meetupType == MeetupInteractionTypes::Highfive) {
        if (!nonTalkingInteractionDone) {
            if (!a) return false;
            // The high five takes several ticks: the first sets the animation, the following ones
            // wait until the clip is really playing and almost over, and only then does this
            // worker count as done.
            if (!a->GetBool("highfive")) {
                a->SetBool("highfive", true);
                return false;
            }
            if (!IsPlayingAnimationClip(a, "Highfive", 0) || a->GetCurrentStateInfo(0).normalizedTime < kClipEnd) return false;
            nonTalkingInteractionDone = true;
            a->SetBool("highfive", false);
        } else if (((fella && fella->nonTalkingInteractionDone) || passedBackInteractionFinish) && guyInteractionTimeSet) {
            animTime = kHighfiveFinishStall;
            guyInteractionTimeSet = false;
            // Both workers get the flag, so the partner leaves the conversation as well and runs
            // down its own animTime.
            passedBackInteractionFinish = true;
            if (fella) fella->passedBackInteractionFinish = true;
        }
        // Holds the countdown only while a partner has yet to finish its clip and nobody has ended
        // the meetup. Without a partner it returns true, and the normal stall time ends the task.
        return !(fella && !fella->nonTalkingInteractionDone && !passedBackInteractionFinish);
    }

    // Reached only once the partner is there or gone, so a worker who sat waiting now gets up.
    // wasSitting bridges the time until the clip is nearly over, and then the talking begins.
    if (a && a->GetBool("sitting")) {
        a->SetBool("sitting", false);
        wasSitting = true;
    } else if (wasSitting && a && a->GetCurrentStateInfo(0).normalizedTime >= kClipEnd) {
        a->SetBool("activelySitting", false);
        a->SetBool("satDown", false);
        a->SetBool("talking", true);
        DoWave();
        wasSitting = false;
    }
    guyInteractionTime -= dt;
    // While the partner speaks, the meetup time and the reaction time both go on running, so this
    // worker may answer soon after its turn comes.
    if (waitForOthersSpeech && otherTalkingTime > 0.0f) {
        otherTalkingTime -= dt;
        guyReactionTime -= dt;
        return false;
    }
    waitForOthersSpeech = false;
    // A worker still getting up says nothing, but the meetup can still run out meanwhile.
    if (wasSitting) {
        if (guyInteractionTime > 0.0f) return false;
    } else {
        if (guyReactionTimeSet) {
            guyReactionTime -= dt;
            if (guyReactionTime <= 0.0f) {
                // Its own speech is still going. The expired reaction time stays as it is and is
                // tried again on the next tick, and the early return also keeps the meetup from
                // ending in the middle of a speech.
                if (currentlyTalking) return false;
                if (forceVocalResponse || engine::Random::value() < 1.0f) {
                    forceVocalResponse = false;
                    const float length = engine::Random::Range(kSpeechMin, kSpeechMax);
                    AudioManager* audio = Manager::audioManager.Get();
                    // Stands in when there is no audio manager. Being static, it outlives this
                    // call, as a routine that runs on over later frames may need.
                    static const AudioManager::ClipArray kNoClips;
                    StartRoutine(TalkForSeconds(audio ? audio->gibberishSounds : kNoClips, kTalkDuration,
                                                engine::Vec2(kTalkPitchLow, kTalkPitchHigh), talkingSpeed,
                                                kTalkPauseChance));
                    if (fella) {
                        fella->waitForOthersSpeech = true;
                        // Keeps the partner quiet for 1.6 to 2.9 seconds: 1.8 to 2.6 for the
                        // speech, shifted by -0.2 to 0.3 so that the answers don't come like
                        // clockwork.
                        fella->otherTalkingTime = length + engine::Random::Range(kAnswerDelayMin, kAnswerDelayMax);
                    }
                } else {
                    ShowEmotion(Emotions::Null);
                }
                guyReactionTimeSet = false;
            }
        } else {
            // Draws the pause before the next speech. The flag is cleared after each speech, so
            // pause and speech take turns until the meetup time is used up.
            guyReactionTimeSet = true;
            guyReactionTime = engine::Random::Range(kReactionMin, kReactionMax);
        }
        if (guyInteractionTime > 0.0f) return false;
    }
    animTime = 0.0f;
    passedBackInteractionFinish = true;
    // The partner must be told here: this worker completes its task in the same tick, and
    // FinishTask clears atMeetupLocation, for which the partner's conversation would otherwise
    // wait in vain.
    if (fella) fella->passedBackInteractionFinish = true;
    return true;
}

// ---------------------------------------------------------------- completion

void LittleGuy::CompleteTask() { FinishTask(false); }

// Ends the task now, with its effect and its achievement count but without experience. The timer
// is cancelled here because FinishTask doesn't stop it, and it would go on ticking for a finished
// task.
void LittleGuy::ForceCompleteTask() {
    forcedCompleteAvoidExp = true;
    if (IsInvoking(kTimer)) CancelInvoke(kTimer);
    CompleteTask();
}

// Carries out the task's effect, books the experience, clears the trip's state and asks for the
// next task. With giveUp the effect, the experience and the achievement are left out, but the
// clearing is the same.
void LittleGuy::FinishTask(bool giveUp) {
    Manager* m = TheManager();
    if (engine::Animator* a = anim.Get()) {
        a->SetSpeed(1.0f);
        for (const char* name : kResetBools) a->SetBool(name, false);
        a->SetInteger("emotionType", -1);
    }
    if (harvestParticleRoutine) harvestParticleRoutine.Stop();
    wasSitting = guyReactionTimeSet = forceFlippedAtMeetup = atMeetupLocation = false;
    passedBackInteractionFinish = nonTalkingInteractionDone = guyInteractionTimeSet = forceVocalResponse = false;
    fellaToMeet = nullptr;
    for (const char* name : kMeetupBools) SetAnimBool(name, false);
    if (IsInvoking("DisableEmotion")) {
        // A hiding of the emotion still pending is carried out at once, so that the emotion
        // doesn't stay on into the next task.
        CancelInvoke("DisableEmotion");
        DisableEmotion();
    }

    // Stays 0 when the manager's call reports failure, for example when the seed could not be
    // planted. The task still counts as completed then.
    int e = 0;
    const engine::Vec2i cell = CellOf(targetPos);
    switch (giveUp ? TasksToAccomplish::NoTask : taskToAccomplish) {
        case TasksToAccomplish::Water:
            if (m && m->WaterTile(cell)) {
                e = kExpWater;
                if (++waterCanFillUses >= wateringCanFillAmount) {
                    // The can is empty: this watering earns nothing and counts nothing; the
                    // worker goes to refill it at the nearest shore.
                    carryLimit = false;
                    EndTaskStep();
                    const engine::Vec3i spot = m->GetClosestShoreWaterTile(engine::Vec3i(lastTile.x, lastTile.y, 0), this);
                    SetTask(engine::Vec2(static_cast<float>(spot.x), static_cast<float>(spot.y)), TasksToAccomplish::FillCan,
                            kStallFillCan);
                    // Leaves before the general clearing below, which would reset targetPos and
                    // drop the refill trip just set. waterCanFillUses goes back to 0 when that
                    // trip completes.
                    return;
                }
            }
            break;
        case TasksToAccomplish::Plant:
            if (m && m->PlantSeed(cell, nullptr)) e = kExpPlant;
            break;
        case TasksToAccomplish::Harvest:
            if (m && m->HarvestPlant(cell, this, nullptr, false)) e = kExpHarvest;
            break;
        case TasksToAccomplish::Weed:
            if (m && m->HarvestWeed(cell)) e = kExpWeed;
            break;
        case TasksToAccomplish::GoToBuilding: {
            BuildingRef* building = buildingToInteractWith.Get();
            if (building && m && Manager::audioManagerSet) {
                if (AudioManager* audio = Manager::audioManager.Get())
                    m->InteractWithBuilding(building, audio->storeItemSound, 1.0f);
            }
            if (!building) {
                // Puts the load on the ground and empties objectsHeld, so the loop further down,
                // which deactivates items still in hand, doesn't touch it.
                NullBuildingInteract();
            } else {
                AddMaterials(building->dataRef);
                e = kExpDelivery;
            }
            break;
        }
        case TasksToAccomplish::FillCan:
            waterCanFillUses = 0;
            e = kExpFillCan;
            break;
        case TasksToAccomplish::Interact:
            if (Manager::HarvestableObject* entry = m ? EntryFor(*m, objectRef.Get()) : nullptr) {
                engine::GuardSrc("LittleGuy.CompleteTask() : Error Harvesting from a building; (source:{0}) {1}",
                                 [&] { EmptyBuilding(*entry); });
                entry->currentlyTargeted = false;
                e = kExpInteract;
            } else {
                engine::Log::Error("Error with Interact Object");
            }
            break;
        case TasksToAccomplish::Meetup:
            e = kExpMeetup;
            break;
        default:
            break;
    }

    if (!forcedCompleteAvoidExp && !giveUp) {
        levelup_ExpTimer = 0.0f;
        // Keeps the value before the gain next to the new one and restarts the timer: a delivery
        // at 20 leaves 20 as the previous value and 25 as the current one.
        levelup_PreviousExpValue = levelup_ExpValue;
        levelup_ExpValue += e;
    }
    objectRef = nullptr;
    forcedCompleteAvoidExp = false;
    animTime = 0.0f;
    doingTask = false;
    taskToAccomplish = TasksToAccomplish::NoTask;
    taskCompleted = true;
    forcedPathGrab = false;
    // Safe for the effect above only because cell was worked out before the switch.
    targetPos = engine::Vec2(0.0f, 0.0f);
    // Whatever the effect left in objectsHeld disappears from the scene here, so items meant to
    // stay on the farm must be dropped before this point.
    for (const ItemHeld& held : objectsHeld)
        if (engine::SceneObject* ob = held.obRef.Get()) ob->SetActive(false);
    objectsHeld.clear();
    // The trip is over: its request and size are no longer this worker's.
    requestRef = nullptr;
    carryRequested = 0;
    carryLimit = false;
    // Comes after all the clearing, because it may give the worker its next task, and any reset
    // placed after it would damage that task.
    SetCurrentTask();
    if (!giveUp) Journal::UpAchievementStat(AchievementStat::taskCompleted, 1, false);
}

// Puts the load down at the worker's position and offers it for carrying again. An item needs both
// the Carry tag and a place in itemsToCarry; SetTask takes the tag away when a trip claims the
// item.
void LittleGuy::DropHeldItemsForCarrying() {
    Manager* m = TheManager();
    const engine::Vec3 here = transform().position();
    for (ItemHeld& held : objectsHeld) {
        engine::SceneObject* ob = held.obRef.Get();
        if (!ob || !ob->CompareTag(Manager::tag_Untagged)) continue;
        ob->SetParent(nullptr, true);
        // Set explicitly, since detaching with its world position kept would leave the item at its
        // height in the stack.
        ob->transform().SetPosition(here);
        ob->SetTag(Manager::tag_Carry);
        if (m) m->itemsToCarry.emplace_back(*ob);
        ob->transform().SetLocalScale(engine::Vec3(1.0f, 1.0f, 1.0f));
        held.obRef = nullptr;
    }
    objectsHeld.clear();
}

void LittleGuy::NullBuildingInteract() {
    DropHeldItemsForCarrying();
    engine::Log::Warning("NullBuildingInteract()  :  Building was Gone on Interacte");
}

// Finds the component T on the target building and passes it the load through the given member
// function, so that each kind of building needs just one line in AddMaterials.
template <class T, class HandOver>
void LittleGuy::HandTo(HandOver handOver) {
    BuildingRef* building = buildingToInteractWith.Get();
    T* target = building ? building->object().GetComponent<T>() : nullptr;
    if (!target) {
        // A building of the kind without its component: the items stay on the farm.
        engine::Log::Error("AddMaterials() : the building has no {0}", engine::ComponentTypeOf<T>().name);
        DropHeldItemsForCarrying();
        return;
    }
    (target->*handOver)(objectsHeld);
}

// Chooses the receiver by comparing the building's data record with the manager's own records by
// address. A new kind of building that takes deliveries needs a branch here.
void LittleGuy::AddMaterials(const BuildingData* data) {
    Manager* m = TheManager();
    if (!data || !m || data == m->feedingSpot) {
        ErrorCall();
    } else if (data == m->storage) {
        m->AddItems(objectsHeld, false, 0);
    } else if (data == m->personCreator) {
        HandTo<PersonCreator>(&PersonCreator::AddMaterial);
    } else if (data == m->compostHeap) {
        HandTo<CompostHeap>(&CompostHeap::AddMaterial);
    } else if (data == m->juiceBarrel) {
        HandTo<JuiceBarrel>(&JuiceBarrel::AddedTheItemToTheBuilding);
    } else if (data == m->cookingPot) {
        HandTo<CookingPot>(&CookingPot::AddedTheItemToTheBuilding);
    }
}

void LittleGuy::ErrorCall() { engine::Log::Error("SOMETHING IN LITTLEGUY NOT YET IMPLEMENTED"); }

// ---------------------------------------------------------------- giving up

bool LittleGuy::IsStuck() const {
    // True for a worker that has a task but nothing to move it forward: no path, no search, no
    // path request due and no countdown. A failed path search ends in this state.
    return doingTask && !hasPath && !searchingForPath && !taskCompleted && !forcedPathGrab && !IsInvoking(kTimer);
}

// Hands back whatever the task had reserved, so that another worker can take it, then puts the
// load down and clears the state through FinishTask.
void LittleGuy::GiveUpTask() {
    engine::Log::Warning("GiveUpTask() : {0} gives up its task {1}", object().name(), TaskName(taskToAccomplish));
    Manager* m = TheManager();
    switch (taskToAccomplish) {
        case TasksToAccomplish::Water:
        case TasksToAccomplish::Plant:
        case TasksToAccomplish::Harvest:
        case TasksToAccomplish::Weed:
            if (m) {
                const engine::Vec2i cell = CellOf(targetPos);
                if (const std::shared_ptr<Manager::FarmTileData>& tile = m->GetFarmTileAt(cell.x, cell.y))
                    tile->currentlyTargeted = false;
            }
            break;
        case TasksToAccomplish::Interact:
            if (Manager::HarvestableObject* entry = m ? EntryFor(*m, objectRef.Get()) : nullptr)
                entry->currentlyTargeted = false;
            break;
        case TasksToAccomplish::Carry:
            // The items not yet picked up lie where they were: offered again.
            if (engine::SceneObject* ob = objectRef.Get()) carryList.insert(carryList.begin(), engine::Ref<engine::SceneObject>(ob));
            // These items stay where they lie and are only tagged and listed again, while those
            // already in hand are put down at the worker's feet further below.
            for (const engine::Ref<engine::SceneObject>& ref : carryList) {
                engine::SceneObject* ob = ref.Get();
                if (!ob) continue;
                ob->SetTag(Manager::tag_Carry);
                if (m) m->itemsToCarry.emplace_back(*ob);
            }
            carryList.clear();
            break;
        case TasksToAccomplish::Meetup:
            passedBackInteractionFinish = true;
            // Without this the partner would go on waiting for a worker who never arrives. With
            // the flag set, its AnimationTime skips the conversation and runs out normally.
            if (LittleGuy* fella = fellaToMeet.Get()) fella->passedBackInteractionFinish = true;
            break;
        case TasksToAccomplish::Supply:
        case TasksToAccomplish::GoToBuilding:
            // A supply trip asks again for what it was to bring: before the withdrawal its promise
            // is taken back too; after it, the items in hand go back on the ground below.
            if (requestRef) {
                if (taskToAccomplish == TasksToAccomplish::Supply)
                    requestRef->currentItemsWaitingToBeRetrieved -= carryRequested;
                // Before the withdrawal, a trip for 4 lowers the promise by 4 and raises the
                // request by 4. Afterwards, with 3 in hand, only the request rises by 3, because
                // Withdraw has already settled the promise.
                requestRef->amountRequested += carryRequested;
                if (m) m->RelistRequest(requestRef);
            }
            break;
        default:
            break;
    }
    // Has to come before FinishTask, which deactivates everything still in objectsHeld; the load
    // would vanish instead of lying on the farm.
    DropHeldItemsForCarrying();
    if (IsInvoking(kTimer)) CancelInvoke(kTimer);
    FinishTask(true);
}

// ---------------------------------------------------------------- animator helpers

float LittleGuy::GetHeightOfHeldItemStack(bool carrying) const {
    // Three held items give three times kHeldItemStep; kHeldItemBase is not included.
    return carrying ? 0.0f : kHeldItemStep * static_cast<float>(objectsHeld.size());
}

// Compares only the beginning of the name, so "Highfive" also matches a clip called "Highfive_0".
// A shorter clip name simply doesn't match, and no clip playing counts as false.
bool LittleGuy::IsPlayingAnimationClip(const engine::Animator* animator, const std::string& clipNamePrefix, int layer) {
    if (!animator) return false;
    const std::string_view clip = animator->GetCurrentStateInfo(layer).clipName;
    return !clip.empty() && clip.substr(0, clipNamePrefix.size()) == clipNamePrefix;
}

// Needs the full clip name, unlike the prefix test above. Without an animator or the clip it warns
// and returns 0, so a caller's wait shrinks to whatever it adds itself.
float LittleGuy::GetAnimationClipLength(const engine::Animator* animator, const std::string& clipName) {
    if (animator) {
        if (const auto clip = animator->FindClip(clipName)) return clip->length;
    }
    engine::Log::Warning("Animation clip '{0}' not found.", clipName);
    return 0.0f;
}

void LittleGuy::DoWave() {
    if (engine::Animator* a = anim.Get()) a->SetTrigger("waving");
}

/*
 * Drives an animal through timers and flags that OnFrame advances once the manager has started.
 * While it is neither walking, awaiting a path nor producing, a stall time runs down and Decide
 * picks food or a stroll. StartTask asks the Seeker for a path, OnPathComplete stores it,
 * FollowPath walks it and CompleteTask ends it, eating if that was the task. Meals raise growth,
 * growth selects the animator controller, and the last stage sets isAdult, which opens production.
 * Production and pick-up both break off a walk by clearing the shared path flags.
 */
#include "game/world/Animal.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Pasture.h"
#include "game/interface/Translator.h"
#include "game/shared/AnimalData.h"
#include "game/shared/Item.h"
#include "game/world/AudioManager.h"
#include "game/world/Food.h"

namespace {

constexpr float kStallMin = 1.5f;
constexpr float kStallMax = 5.0f;
// hungerBar is 1 when full and loses 1/80 a second, so a fed animal falls below this after 12
// seconds.
constexpr float kHungerToLookForFood = 0.85f;
constexpr float kSecondsFullToEmpty = 80.0f;
constexpr float kPlantHitSpacing = 0.2f;
constexpr float kDirectionEpsilon = 0.00001f;
constexpr float kStep = 0.02f;
constexpr float kProduceScale = 1.2f;
// Tied to kStep: growing from 1 to 1.2 takes about five steps of 0.02 seconds, while shrinking
// back at 0.16 takes two.
constexpr float kScaleUpPerStep = 0.04f;
constexpr float kScaleDownPerStep = 0.16f;
constexpr float kDropAbove = 0.1f;
constexpr int kAdultParticles = 12;
constexpr int kProduceParticles = 5;
constexpr float kCallMin = 30.0f;
constexpr float kCallMax = 540.0f;
constexpr float kGrabSpeed = 14.8f;
constexpr float kShadowLift = 1.0f;
constexpr float kBodyDrop = 1.25f;
constexpr const char* kAdultKey = "ui.animal.adult";

// A controller owned by the content for the whole run.
std::shared_ptr<const engine::AnimatorController> Borrowed(const engine::AnimatorController* c) {
    // Aliasing an empty owner gives a shared_ptr that points at the controller but neither counts
    // nor deletes it.
    return std::shared_ptr<const engine::AnimatorController>(std::shared_ptr<void>(), c);
}

float Distance2D(engine::Vec3 a, engine::Vec3 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Moves a value toward its target by at most step.
float Toward(float value, float target, float step) {
    // Returns the target itself for the last step, so the routines can test for arrival with == in
    // spite of float rounding.
    if (std::fabs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

engine::Vec3 Toward(engine::Vec3 value, engine::Vec3 target, float step) {
    const engine::Vec3 d(target.x - value.x, target.y - value.y, target.z - value.z);
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= step || len == 0.0f) return target;
    const float k = step / len;
    return engine::Vec3(value.x + d.x * k, value.y + d.y * k, value.z + d.z * k);
}

}  // namespace

// Carries over settings, growth, hunger and scene references. Path, timers, production state and
// held flag keep their defaults. A new member that copies should keep has to be added here by
// hand.
Animal::Animal(const Animal& other) : engine::Component(other) {
    data = other.data;
    playerSetName = other.playerSetName;
    animalGrowth = other.animalGrowth;
    hungerBar = other.hungerBar;
    walkSpeed = other.walkSpeed;
    nextWaypointDistance = other.nextWaypointDistance;
    spriteRenderer = other.spriteRenderer;
    anim = other.anim;
    circleCollider = other.circleCollider;
    seeker = other.seeker;
    shadowObject = other.shadowObject;
}

void Animal::OnCreated() {
    RegisterOperation("FootStepPlay", &Animal::FootStepPlay);
    RegisterOperation("AnimalSoundPlay", &Animal::AnimalSoundPlay);
    RegisterOperation("ChangeName", &Animal::ChangeName);
}

// Searches again on each call until a manager is found, then keeps it. The result can be null, so
// callers test it.
Manager* Animal::TheManager() {
    if (!manager) {
        if (Manager* m = Manager::Find()) manager = engine::Ref<Manager>(m);
    }
    return manager.Get();
}

void Animal::OnSceneStart() {
    if (data) {
        produceOnHarvest = data->produceOnHarvest;
        produceTime = data->produceTime;
    }
    if (!spriteRenderer) spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
    if (!anim) anim = engine::Ref<engine::Animator>(object().GetComponent<engine::Animator>());
    if (!circleCollider) circleCollider = engine::Ref<engine::CircleCollider>(object().GetComponent<engine::CircleCollider>());
    if (!seeker) seeker = engine::Ref<engine::Seeker>(object().GetComponent<engine::Seeker>());
    if (data && anim && !data->growthStages_0.empty()) {
        const int index = StageIndex(animalGrowth, static_cast<int>(data->growthStages_0.size()));
        engine::Log::Info("Index: = {0}", index);
        anim->SetController(Borrowed(data->growthStages_0[static_cast<std::size_t>(index)].get()));
    }
    TheManager();
    // An id of 0 means no callback is registered, which keeps a repeated scene start from adding a
    // second one.
    if (engine::Seeker* s = seeker.Get(); s && pathCallbackId_ == 0) {
        // Captures a Ref instead of the bare pointer, so a path that arrives after the animal is
        // gone finds null and is ignored.
        pathCallbackId_ = s->AddPathCallback([self = engine::Ref<Animal>(this)](const engine::Path& p) {
            if (Animal* a = self.Get()) a->OnPathComplete(p);
        });
    }
    if (engine::Transform* shadow = shadowObject.Get()) localShadowPos = shadow->localPosition();
    animalNoiseTimer = engine::Random::Range(kCallMin, kCallMax);
}

void Animal::OnDestroyed() {
    if (pathCallbackId_ == 0) return;
    if (engine::Seeker* s = seeker.Get()) s->RemovePathCallback(pathCallbackId_);
    pathCallbackId_ = 0;
}

void Animal::OnFrame() {
    Manager* m = TheManager();
    // Hunger, production and call timers stand still until the manager has started.
    if (!m || !m->started) return;
    const float delta = engine::Time::delta();
    Moving(delta);
    HungerTracker(delta);
    AnimalItemProduction(delta);
    AnimalNoises(delta);
}

// ---------------------------------------------------------------------------- growth and production

int Animal::StageIndex(float growth, int stageCount) {
    if (stageCount <= 1) return 0;
    // The small addition lifts sums that rounding left just short of a stage. With 3 stages,
    // growth 0.5 gives 0.5001 * 2 = 1.0002, so stage 1, and 0.49 still gives stage 0. The last
    // stage needs growth of about 0.9999.
    const float g = std::clamp(growth + 0.0001f, 0.0f, 1.0f);
    return std::min(stageCount - 1, static_cast<int>(std::floor(g * static_cast<float>(stageCount - 1))));
}

float Animal::ProductionTime(float time, float hunger) {
    // The work rate stays at 1 until hunger drops below 0.25, because the clamp cuts off the
    // surplus. At hunger 0 it is 0.9; at -1 it is 1.3 - 0.8 = 0.5, so a 10 second product takes
    // 20. At -2.25 it reaches 0 and the negative result stands for no production.
    const float f = hunger >= 0.8f ? 1.0f : std::clamp(1.3f - (1.0f - hunger) / 2.5f, 0.0f, 1.0f);
    if (f <= 0.0f) return -1.0f;
    return time / f;
}

void Animal::CheckGrowth() {
    Manager* m = TheManager();
    if (!m) return;
    try {
        const int count = data ? static_cast<int>(data->growthStages_0.size()) : 0;
        if (count == 0) return;
        const int index = StageIndex(animalGrowth, count);
        engine::Log::Info("Index: = {0}", index);
        if (engine::Animator* a = anim.Get()) a->SetController(Borrowed(data->growthStages_0[static_cast<std::size_t>(index)].get()));
        // An animal with a single stage becomes adult on its first check, since index 0 is then
        // also the last.
        if (index == count - 1) {
            isAdult = true;
            m->EmitParticles(m->particle_AnimalGrowUp.Get(), kAdultParticles, transform().position(), std::nullopt,
                             std::nullopt);
            if (animalSlotIndex >= 0 && static_cast<std::size_t>(animalSlotIndex) < m->animalSlots.size()) {
                if (engine::SceneObject* row = m->animalSlots[static_cast<std::size_t>(animalSlotIndex)].slotRef.Get()) {
                    if (engine::Transform* image = row->transform().Find("Image")) {
                        if (auto* img = image->object().GetComponent<engine::Image>(); img && spriteRenderer)
                            img->SetSprite(spriteRenderer->sprite());
                    }
                    if (engine::Transform* text = row->transform().Find("GrowthStageText")) {
                        if (auto* t = text->object().GetComponent<Translator>()) {
                            // The key has to be in place before ReloadKey, which takes no
                            // argument.
                            t->storeBaseKey = kAdultKey;
                            t->ReloadKey();
                        }
                    }
                }
            }
        }
        if (engine::Slider* s = growthSlider.Get()) s->SetValue(animalGrowth);
    } catch (const std::exception& e) {
        engine::Log::Error("CheckGrowth() : Error, {0}", e.what());
    }
}

void Animal::HungerTracker(float delta) {
    // Falls from 1 to 0 in 80 seconds and on below it. Without a pasture or a meal, the bar
    // reaches -2.25, where ProductionTime stops production, 260 seconds after full.
    hungerBar -= delta / kSecondsFullToEmpty;
    // A pasture is grazing: its animals get no bug food, and do not starve below empty.
    if (hasPasture && hungerBar < 0.0f) hungerBar = 0.0f;
    if (engine::Slider* s = hungerSlider.Get()) s->SetValue(hungerBar);
}

void Animal::AnimalItemProduction(float delta) {
    if (!isAdult || isProducing) return;
    if (readyToProduce) {
        // This kind waits for Harvest. Until that clears readyToProduce, each frame ends here and
        // proTimer does not advance.
        if (produceOnHarvest) {
            readyToHarvest = true;
            return;
        }
        StopWalking();
        // Keeps Moving from choosing a new task during the scaling; ProduceItemScale sets it back
        // at its end.
        taskCompleted = false;
        isProducing = true;
        StartRoutine(ProduceItemScale());
        return;
    }
    proTimer += delta;
    // Worked out anew each frame from the present hunger, so a meal can make a product due at
    // once. Time gathered while production is stopped still counts.
    const float needed = ProductionTime(produceTime, hungerBar);
    if (needed >= 0.0f && proTimer >= needed) readyToProduce = true;
}

engine::Routine Animal::ProduceItemScale() {
    engine::Transform& t = transform();
    for (;;) {
        const engine::Vec3 s = t.localScale();
        const float x = Toward(s.x, kProduceScale, kScaleUpPerStep);
        const float y = Toward(s.y, kProduceScale, kScaleUpPerStep);
        t.SetLocalScale(engine::Vec3(x, y, s.z));
        if (x == kProduceScale && y == kProduceScale) break;
        co_await engine::Wait(kStep);
    }
    ProduceItem();
    for (;;) {
        // The growing loop ends without a wait, so this one holds the full size for a step before
        // shrinking starts.
        co_await engine::Wait(kStep);
        const engine::Vec3 s = t.localScale();
        const float x = Toward(s.x, 1.0f, kScaleDownPerStep);
        const float y = Toward(s.y, 1.0f, kScaleDownPerStep);
        t.SetLocalScale(engine::Vec3(x, y, s.z));
        if (x == 1.0f && y == 1.0f) break;
    }
    isProducing = false;
    taskCompleted = true;
}

void Animal::ProduceItem() {
    // Reset ahead of the checks, so an animal with nothing to drop waits a whole period before
    // trying again.
    proTimer = 0.0f;
    readyToProduce = false;
    Manager* m = TheManager();
    if (!m || !data || data->itemToProduce.empty()) return;
    const Item* item = engine::Random::RandomElement(data->itemToProduce).get();
    engine::Vec3 at = transform().position();
    if (engine::CircleCollider* c = circleCollider.Get()) {
        at.x += c->offset().x;
        at.y += c->offset().y;
    }
    at.y += kDropAbove;
    engine::SceneObject* drop = m->SpawnItem(at, nullptr, item);
    m->EmitParticles(m->particle_AnimalGrowUp.Get(), kProduceParticles, at, std::nullopt, std::nullopt);
    if (drop) m->itemsToCarry.push_back(engine::Ref<engine::SceneObject>(*drop));
}

void Animal::Harvest() {
    Manager* m = TheManager();
    // With no item to give, readyToHarvest stays set and the animal remains harvestable.
    if (!readyToHarvest || !m || !data || data->itemsOnHarvest.empty()) return;
    const Item* item = engine::Random::RandomElement(data->itemsOnHarvest).get();
    m->SpawnItemWithBounce(0.0f, transform().position(), engine::Random::Range(0.15f, 0.25f), nullptr, item);
    readyToHarvest = false;
    // The next product starts counting now.
    readyToProduce = false;
    proTimer = 0.0f;
}

// ---------------------------------------------------------------------------- movement and decisions

void Animal::Moving(float delta) {
    if (held) return;
    // Stall time does not run during a walk, a path search or production. Plants are still brushed
    // in these states if move is set.
    if (hasPath || searchingForPath || !taskCompleted) {
        if (hasPath) FollowPath(delta);
        const engine::Vec3 p = transform().position();
        // floor, not a plain cast, maps x = -0.5 to cell -1; a cast would give 0.
        const engine::Vec3i cell(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), 0);
        Manager* m = TheManager();
        // The tile is looked up on a change of cell. lastTile starts at a cell no animal stands
        // on, so the first pass looks it up too.
        if (cell != lastTile && m) {
            lastTile = cell;
            // Outside the grid there is no plant to brush.
            currentData = m->GetFarmTileAt(cell.x, cell.y);
        }
        if (currentData && m && (currentData->cropData || currentData->isWeed)) {
            // While over plants, a hit needs more than 0.2 seconds on the timer, which rests
            // elsewhere. An animal standing still lets it run on without hitting.
            if (move && timer > kPlantHitSpacing) {
                timer = 0.0f;
                engine::Transform* plant = currentData->cropData ? currentData->objectTrans.Get() : nullptr;
                if (!plant && currentData->weedObjectRef) plant = &currentData->weedObjectRef->transform();
                if (plant) m->HitPlant(plant, &transform(), true, false, false);
            } else {
                timer += delta;
            }
        }
        return;
    }
    stallTime -= delta;
    if (stallTime <= 0.0f) Decide();
}

void Animal::Decide() {
    // The emptier the bar, the likelier a search: at 0.5 about half of the decisions look for
    // food, at 0.84 about one in six, and below 0 each one does. If no food is granted, the animal
    // wanders.
    if (hungerBar < kHungerToLookForFood && engine::Random::value() > hungerBar) {
        if (hasPasture) {
            engine::Log::Error("Animal({0}) has a pasture, and should look for food!", object().name());
            Wander();
            return;
        }
        Manager* m = TheManager();
        Food* food = nullptr;
        if (m && m->RequestAnimalFood(hasPasture, food) && food) {
            targetedFoodObject = engine::Ref<Food>(food);
            StartTask(kTaskEat, food->transform().position());
            return;
        }
    }
    Wander();
}

void Animal::Wander() {
    Manager* m = TheManager();
    if (!m) return;
    const engine::Vec3 p = transform().position();
    engine::Vec3i cell;
    if (hasPasture && pastureRef) {
        cell = m->GetRandomPointInPastureArea(*pastureRef);
    } else {
        cell = m->GetRandomPointInPlotArea(true, engine::Vec3i(static_cast<int>(std::floor(p.x)),
                                                               static_cast<int>(std::floor(p.y)), 0));
    }
    // An empty task name means there is nothing to do on arrival.
    StartTask(std::string(), engine::Vec3(static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f));
}

void Animal::StartTask(const std::string& task, engine::Vec3 target) {
    taskToComplete = task;
    // Drawn now but counted down after the walk, since Moving returns early until then. When no
    // path comes about, it is the pause before the next decision.
    stallTime = engine::Random::Range(kStallMin, kStallMax);
    engine::Seeker* s = seeker.Get();
    if (!s) {
        engine::Log::Error("StartTask() : {0} has no path requester", object().name());
        return;
    }
    // Set before the request, because OnPathComplete ignores a result that arrives while this is
    // false, even one delivered during the call.
    searchingForPath = true;
    s->StartPath(transform().position(), target);
}

void Animal::OnPathComplete(const engine::Path& p) {
    // StopWalking and Pickup clear the flag, so a path they overtook is dropped here.
    if (!searchingForPath) return;
    searchingForPath = false;
    if (p.error || p.vectorPath.empty()) {
        engine::Log::Error("PATH ERROR: {0}", p.error ? p.errorLog : std::string("the path has no waypoints"));
        return;
    }
    path = p;
    hasPath = true;
    currentWaypoint = 0;
    move = true;
    if (engine::Animator* a = anim.Get()) {
        a->SetBool("eat", false);
        a->SetBool("move", true);
    }
}

void Animal::FollowPath(float delta) {
    const std::vector<engine::Vec3>& points = path.vectorPath;
    if (points.empty()) {
        hasPath = false;
        return;
    }
    const int last = static_cast<int>(points.size()) - 1;
    if (currentWaypoint < 0 || currentWaypoint > last) currentWaypoint = 0;
    const engine::Vec3 pos = transform().position();
    reachedEndOfPath = false;
    // Passes over each waypoint already within reach, so close points do not cost a frame apiece.
    // The last one ends the walk.
    while (Distance2D(pos, points[static_cast<std::size_t>(currentWaypoint)]) < nextWaypointDistance) {
        if (currentWaypoint == last) {
            reachedEndOfPath = true;
            break;
        }
        ++currentWaypoint;
    }
    const engine::Vec3 to = points[static_cast<std::size_t>(currentWaypoint)];
    // Shortens the closing step: at 0.05 from the end with a reach of 0.2, the factor is
    // sqrt(0.25) = 0.5. Before that the speed is constant.
    const float factor =
        reachedEndOfPath ? std::sqrt(Distance2D(pos, points.back()) / nextWaypointDistance) : 1.0f;
    const float d = Distance2D(pos, to);
    // Standing on the waypoint gives a zero direction in place of a division by nearly zero.
    directionOfMovement = d < kDirectionEpsilon ? engine::Vec2() : engine::Vec2((to.x - pos.x) / d, (to.y - pos.y) / d);
    const float step = factor * walkSpeed * delta;
    transform().SetPosition(
        engine::Vec3(pos.x + directionOfMovement.x * step, pos.y + directionOfMovement.y * step, pos.z));
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
        if (to.x < pos.x) r->SetFlipX(true);
        else if (to.x > pos.x) r->SetFlipX(false);
    }
    if (reachedEndOfPath) {
        hasPath = false;
        currentWaypoint = 0;
        CompleteTask();
    }
}

void Animal::CompleteTask() {
    engine::Animator* a = anim.Get();
    if (a) a->SetBool("move", false);
    if (taskToComplete == kTaskEat) {
        if (a) a->SetBool("eat", true);
        Eat();
    }
    taskToComplete.clear();
    move = false;
}

void Animal::Eat() {
    Food* food = targetedFoodObject.Get();
    // Released before the checks, so the animal keeps no hold on food that is used up or about to
    // be destroyed.
    targetedFoodObject.Reset();
    if (!food || food->object().IsPendingDestroy()) return;
    food->foodValue -= 1;
    if (animalGrowth < 1.0f) {
        // With 4 chunks to full growth, each meal adds 0.25. The lower limit of 1 prevents a
        // division by zero.
        const int meals = data ? std::max(1, data->foodChunksToFullGrown) : 1;
        animalGrowth = std::min(1.0f, animalGrowth + 1.0f / static_cast<float>(meals));
    }
    hungerBar = 1.0f;
    CheckGrowth();
}

void Animal::StopWalking() {
    hasPath = false;
    reachedEndOfPath = true;
    currentWaypoint = 0;
    move = false;
    if (engine::Animator* a = anim.Get()) a->SetBool("move", false);
    // A path still being computed would otherwise set the animal walking in the middle of
    // production.
    searchingForPath = false;
}

// ---------------------------------------------------------------------------- pick-up

void Animal::Pickup() {
    held = !held;
    // Ends the previous lift or drop first, so two routines do not pull the shadow in opposite
    // directions.
    routine.Stop();
    routine = StartRoutine(GrabAnimalMove(held));
    if (held) {
        hasPath = false;
        reachedEndOfPath = false;
        currentWaypoint = 0;
        searchingForPath = false;
        CompleteTask();
    }
}

// Lifting moves just the shadow, down by kShadowLift. Putting down returns it to its scene
// position and lowers the body by kBodyDrop, and the routine ends when both have arrived.
engine::Routine Animal::GrabAnimalMove(bool lifted) {
    engine::Transform* shadow = shadowObject.Get();
    const engine::Vec3 shadowTarget =
        lifted ? engine::Vec3(localShadowPos.x, localShadowPos.y - kShadowLift, localShadowPos.z) : localShadowPos;
    const engine::Vec3 start = transform().position();
    const engine::Vec3 bodyTarget = engine::Vec3(start.x, start.y - kBodyDrop, start.z);
    // 14.8 * 0.02 = 0.296 units a step, so the body's drop of 1.25 takes five steps and the
    // shadow's 1.0 takes four.
    const float step = kGrabSpeed * kStep;
    for (;;) {
        bool done = true;
        if (shadow) {
            const engine::Vec3 s = Toward(shadow->localPosition(), shadowTarget, step);
            shadow->SetLocalPosition(s);
            done = done && s == shadowTarget;
        }
        if (!lifted) {
            const engine::Vec3 b = Toward(transform().position(), bodyTarget, step);
            transform().SetPosition(b);
            done = done && b == bodyTarget;
        }
        if (done) co_return;
        co_await engine::Wait(kStep);
    }
}

// ---------------------------------------------------------------------------- names and sounds

void Animal::ChangeName() {
    Manager* m = TheManager();
    // An animal without a menu row has index -1 and keeps its present name.
    if (!m || animalSlotIndex < 0 || static_cast<std::size_t>(animalSlotIndex) >= m->animalSlots.size()) return;
    if (engine::InputField* field = m->animalSlots[static_cast<std::size_t>(animalSlotIndex)].nameField.Get())
        playerSetName = field->text();
}

void Animal::AnimalNoises(float delta) {
    animalNoiseTimer -= delta;
    if (animalNoiseTimer > 0.0f) return;
    AnimalSoundPlay();
    animalNoiseTimer = engine::Random::Range(kCallMin, kCallMax);
}

void Animal::PlayRandom(bool call) {
    if (!Manager::audioManagerSet) return;
    AudioManager* audio = Manager::audioManager.Get();
    if (!audio) return;
    if (call) {
        // Passing the object makes the sound a placed one, which fades with its position in the
        // view and the zoom.
        audio->PlaySoundKind(audio->duck_Quacks, AudioManager::kDuckQuak, &object());
    } else {
        audio->PlaySoundKind(audio->duck_Footsteps, AudioManager::kDuckStep, &object());
    }
}

void Animal::AnimalSoundPlay() { PlayRandom(true); }
void Animal::FootStepPlay() { PlayRandom(false); }

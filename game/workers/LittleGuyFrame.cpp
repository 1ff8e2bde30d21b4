// A worker's own upkeep: creation and scene start (the path callback), the per-frame step (the
// experience bar and levels, the path request, the cell underfoot, brushing plants, the label),
// lifting and putting down, the creator's pause, the squash, the harvest particles, the hat,
// facing, the action text and the clip events.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/physics/Body.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "game/interface/Journal.h"
#include "game/interface/LanguageHandler.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/PlantData.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"

namespace {

// Keeps a worker going from frame to frame and answers what the player does to it. OnFrame first
// settles experience and levels, then changes of the held state, and only for a worker that is
// free to act goes on to the path request, the cell underfoot, plant brushing and the label.
// EnterCell stores the cell and surface that Brush and the footsteps read later. Lifting and
// putting down run as a routine that holds OnFrame back until the worker has landed. OnCreated
// must run first, since it gathers the components and registers the operations that are called by
// name.
constexpr float kExpBase = 1.07f;
constexpr float kExpEaseSeconds = 0.45f;
constexpr float kOrganicsBoostSeconds = 8.0f;
constexpr float kBrushSeconds = 0.2f;
// The lift and put-down: 0.02 s steps at 14.8 units a second, set down 1.25 lower.
constexpr float kGrabStep = 0.02f;
constexpr float kGrabSpeed = 14.8f;
constexpr float kPutDownDrop = 1.25f;
constexpr float kReachedSq = 1e-10f;
constexpr float kTreeParticleRadius = 1.5f;
constexpr float kCropParticleRadius = 0.4f;
constexpr float kFootDustHeight = 0.1f;
constexpr const char* kSquishing = "Squishing";
constexpr float kSquishStiffness = 2510.0f;
constexpr float kSquishDamping = 17.2f;
constexpr float kSquishX = 1.15f;
constexpr float kSquishY = 0.7f;
constexpr float kSquishSeconds = 0.12f;
constexpr float kSquishStep = 0.02f;
constexpr float kSquishRest = 1e-8f;
constexpr float kTalkingSpeedMin = 0.2f;
constexpr float kTalkingSpeedMax = 0.3f;
constexpr float kTalkingPitchMin = 0.55f;
constexpr float kTalkingPitchMax = 1.4f;

}  // namespace

void LittleGuy::OnCreated() {
    TheManager();
    if (!spriteRenderer) spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
    // Kept for StopThinkingCheck, which shows this picture while the animator is off.
    if (!baseSprite) {
        if (engine::SpriteRenderer* r = spriteRenderer.Get()) baseSprite = r->sprite();
    }
    if (!shadowObject) {
        if (engine::SceneObject* shadow = object().FindChild("Shadow")) {
            shadowObject = engine::Ref<engine::SceneObject>(shadow);
            const engine::Vec3 p = shadow->transform().localPosition();
            // GrabMove brings the shadow back to this offset. It is recorded only when the shadow
            // is looked up here, so a template that sets shadowObject has to set localShadowPos as
            // well.
            localShadowPos = engine::Vec2(p.x, p.y);
        }
    }
    sortingGroup = engine::Ref<engine::SortingGroup>(object().GetComponent<engine::SortingGroup>());
    if (engine::SpriteRenderer* hat = hatRender.Get()) hatChild = engine::Ref<engine::Transform>(hat->transform());
    if (engine::SpriteRenderer* bubble = emotionRender.Get()) {
        emotionRenderOb = engine::Ref<engine::SceneObject>(bubble->object());
        emotionRenderTrans = engine::Ref<engine::Transform>(bubble->transform());
    }
    if (!rb2D) rb2D = engine::Ref<engine::Body>(object().GetComponent<engine::Body>());
    if (!anim) anim = engine::Ref<engine::Animator>(object().GetComponent<engine::Animator>());
    if (!seeker) seeker = engine::Ref<engine::Seeker>(object().GetComponent<engine::Seeker>());
    talkingSpeed = engine::Random::Range(kTalkingSpeedMin, kTalkingSpeedMax);
    talkingPitch = engine::Random::Range(kTalkingPitchMin, kTalkingPitchMax);

    // The names must match the strings used to call them: ShowEmotion invokes "DisableEmotion" and
    // Squish repeats "Squishing". A method renamed here alone would no longer be reached by those
    // calls.
    RegisterOperation("AnimationTime", &LittleGuy::AnimationTime);
    RegisterOperation("DisableEmotion", &LittleGuy::DisableEmotion);
    RegisterOperation("DoWobble", &LittleGuy::DoWobble);
    RegisterOperation("FootDust", &LittleGuy::FootDust);
    RegisterOperation("FootStepPlay", &LittleGuy::FootStepPlay);
    RegisterOperation("SitDown", &LittleGuy::SitDown);
    RegisterOperation(kSquishing, &LittleGuy::Squishing);
}

void LittleGuy::OnSceneStart() {
    TheManager();
    if (!seeker) seeker = engine::Ref<engine::Seeker>(object().GetComponent<engine::Seeker>());
    pathCallback_.sceneStarted = true;
    // An activation before this point was turned away by the sceneStarted test, so the callback is
    // added from here.
    OnActivated();
}

void LittleGuy::OnActivated() {
    // Scene start adds the path callback; a worker shown again after being hidden gets it back.
    if (!pathCallback_.sceneStarted || pathCallback_.id != 0) return;
    engine::Seeker* s = seeker.Get();
    if (!s) return;
    // The callback holds a Ref instead of a bare pointer, so a path that arrives after the worker
    // has gone is dropped. The id, nonzero while registered, keeps a second activation from adding
    // it twice.
    pathCallback_.id = s->AddPathCallback([self = engine::Ref<LittleGuy>(this)](const engine::Path& p) {
        if (LittleGuy* guy = self.Get()) guy->OnPathComplete(p);
    });
}

void LittleGuy::OnDeactivated() {
    if (pathCallback_.id == 0) return;
    if (engine::Seeker* s = seeker.Get()) s->RemovePathCallback(pathCallback_.id);
    // Cleared even when the seeker has gone, so that the next activation may register again.
    pathCallback_.id = 0;
}

// Level 0 gives n = 1 and 1.07 * 50 = 53.5, rounded to 54; level 1 gives 1.1449 * 60 = 68.69, so
// 69.
int LittleGuy::ExperienceTarget(int level) {
    const float n = static_cast<float>(level + 1);
    const float target = std::pow(kExpBase, n) * (10.0f * n + 40.0f);
    return static_cast<int>(engine::Mathf::RoundHalfEven(target));
}

void LittleGuy::OnFrame() {
    const float dt = engine::Time::delta();
    // The bar eases from the value before the last grant over 0.45 s.
    levelup_ExpTimer += dt;
    const float t = engine::Mathf::Clamp01(levelup_ExpTimer / kExpEaseSeconds);
    const float e = engine::Mathf::Clamp01(Manager::EaseOutCubic(t));
    const float prev = static_cast<float>(levelup_PreviousExpValue);
    // The shown value lies between the old and the new experience: from 10 to 30 with e at 0.5 it
    // is 20. The stored value jumps at once; only the bar lags.
    levelup_ExpSlowValue = prev + (static_cast<float>(levelup_ExpValue) - prev) * e;
    levelup_TargetExpMax = ExperienceTarget(levelup_CurrentLevel);
    // One level a frame; a surplus waits for the next frame's test.
    if (levelup_ExpValue >= levelup_TargetExpMax) {
        // With 130 points at level 0, this frame takes 54 and leaves 76 at level 1; the next takes
        // 69 and leaves 7 at level 2. Levels are settled above the held test, so a worker in the
        // player's hand can still rise.
        levelup_ExpValue -= levelup_TargetExpMax;
        levelup_ExpSlowValue = 0.0f;
        ++levelup_CurrentLevel;
    }

    calcPath = false;
    // internalHold trails currentlyHeld, so a difference marks the one frame of the change and
    // HoldCheck runs once per lift or put-down.
    if (currentlyHeld != internalHold) {
        internalHold = currentlyHeld;
        HoldCheck();
        return;
    }
    if (currentlyHeld && internalHold) return;
    // shadowAdjusting stays set from the put-down until GrabMove has finished, which keeps the
    // worker from asking for a path while it is still dropping.
    if (shadowAdjusting || StopThinkingCheck()) return;
    if (!manager) {
        TheManager();
        return;
    }
    Manager& m = *manager;
    if (!m.graphScannedAtStart) return;

    if (doingTask) {
        const engine::Vec3 pos = BodyPosition();
        // One request at a time: a path in use, a search under way or a step whose path was
        // already asked for each hold back a new one.
        if (!forcedPathGrab && !hasPath && !searchingForPath && taskCompleted) {
            GrabPath();
        } else {
            calcPath = true;
        }

        // Floor and not a bare cast, because a cast rounds toward zero: x = -0.3 belongs to cell
        // -1 but would come out as 0.
        const int cx = static_cast<int>(std::floor(pos.x));
        const int cy = static_cast<int>(std::floor(pos.y));
        if (cx != lastTile.x || cy != lastTile.y) {
            const engine::Tilemap* farm = m.farmTilemap.Get();
            const engine::Vec3i cell = farm ? farm->WorldToCell(pos) : engine::Vec3i(cx, cy, 0);
            // The tilemap's cell is stored, while the test above compares floored positions. The
            // two must agree (unit cells from the origin), or a worker standing still would count
            // as entering a cell every frame.
            lastTile = engine::Vec2i(cell.x, cell.y);
            if (const std::shared_ptr<Manager::FarmTileData>& record = m.GetFarmTileAt(cell.x, cell.y)) {
                EnterCell(m, record, dt);
            } else if (const engine::Tilemap* river = m.riverTilemap.Get(); river && river->HasTile(cell)) {
                // Wading in the river under the farm.
                onWaterTile = true;
                onDirt = false;
            }
        }
        // Judged after the request above, so a task whose path has just been asked for is seen
        // with that request in place.
        if (IsStuck()) GiveUpTask();
    }
    // Outside the task block: an idle worker brushes plants and keeps its label too.
    Brush(m, dt);
    Highlight();
}

void LittleGuy::EnterCell(Manager& m, const std::shared_ptr<Manager::FarmTileData>& record, float dt) {
    // The timer counts entry frames only, crop or not: standing on a crop never boosts it.
    if (type == GuyType::Organics) {
        // Each cell entered adds one frame's time: at 0.02 s a frame, 8 s take about 400 entries.
        // If the limit is passed on a cell without a crop, the time is kept and the next crop
        // entered gets the boost.
        organicsBoostTime += dt;
        if (record->cropData && organicsBoostTime >= kOrganicsBoostSeconds) {
            organicsBoostTime = 0.0f;
            m.BoostPlant(record->tilePos);
        }
    }
    if (record->cropData && record->cropData->pollenType == PollenType::Wildflower) {
        const engine::Vec3 p = transform().position();
        m.AddFlowerPetalTime(dt, engine::Vec3(p.x, p.y, 0.0f));
    }
    // The bonus stays once earned (until the game is loaded again).
    if (record->floorData) speedAdd = kFloorSpeedAdd;
    // Locked land counts as dirt. Both flags can be set at once; FootStepPlay then lets water win.
    onWaterTile = record->isWaterTile || record->riverTile;
    onDirt = record->isDirt || record->locked;
    currentData = record;
}

// The timer runs only on a cell with a plant or weed, and also while the worker stands there.
// After more than 0.2 s of standing, the first moving frame therefore brushes at once. The timer
// starts over even when the plant is spared as the worker's own target.
void LittleGuy::Brush(Manager& m, float dt) {
    const Manager::FarmTileData* cell = currentData.get();
    if (!cell || !(cell->isPlanted || cell->isWeed)) return;
    if (move && timer > kBrushSeconds) {
        timer = 0.0f;
        // A harvester leaves the plant it works on alone.
        const bool ownTarget = taskToAccomplish == TasksToAccomplish::Harvest &&
                               static_cast<int>(std::floor(targetPos.x)) == lastTile.x &&
                               static_cast<int>(std::floor(targetPos.y)) == lastTile.y;
        const engine::SpriteRenderer* plant = cell->isWeed ? cell->weedObjectRef.Get() : cell->objectRef.Get();
        if (!ownTarget && plant) m.HitPlant(&plant->transform(), &transform(), true, false, false);
    } else {
        timer += dt;
    }
}

void LittleGuy::SetFlipped(bool value) {
    flipped = value;
    const engine::Vec3 scale(value ? -1.0f : 1.0f, 1.0f, 1.0f);
    transform().SetLocalScale(scale);
    // The child gets the same scale as the worker, and -1 * -1 = 1, so what hangs from it is not
    // mirrored.
    if (engine::Transform* t = antiFlipper.Get()) t->SetLocalScale(scale);
}

void LittleGuy::SetCurrentTask() {
    // The handler is searched for once and kept. The scene search is the fallback for when no
    // instance is set, and it needs a current world. Without a handler the old text stays.
    if (!language) {
        LanguageHandler* handler = LanguageHandler::Instance();
        if (!handler && engine::World::CurrentOrNull()) handler = engine::World::Current().scene().FindFirst<LanguageHandler>();
        language = engine::Ref<LanguageHandler>(handler);
    }
    const LanguageHandler* handler = language.Get();
    if (!handler) return;
    engine::RichText* text = actionTextRef.Get();
    if (!text) {
        engine::Log::Info("SetCurrentTask() : actionTextRef == null");
        return;
    }
    std::string key = "guy.task.";
    key += TaskWord(taskToAccomplish);
    text->SetText(handler->GetTranslation("ui.guylabel.action") + handler->GetTranslation(key));
}

void LittleGuy::Highlight() {
    engine::SceneObject* label = highlightObject.obj.Get();
    if (!highlighted) {
        if (label && label->activeSelf()) label->SetActive(false);
        return;
    }
    if (!label) return;
    if (!label->activeSelf()) label->SetActive(true);
    // Texts are written only when they differ, since this runs every frame and would otherwise set
    // the same text again and again.
    if (engine::RichText* name = highlightObject.nameText.Get(); name && name->text() != playerSetName)
        name->SetText(playerSetName);
    if (engine::RichText* task = highlightObject.taskText.Get()) {
        const std::string_view word = TaskName(taskToAccomplish);
        if (task->text() != word) task->SetText(std::string(word));
    }
}

void LittleGuy::HoldCheck() {
    engine::Animator* a = anim.Get();
    if (a) a->SetBool("grabbed", internalHold);
    // Set before the call to Highlight, because OnFrame returns early on this frame and on the
    // frames while the worker is held. This call is the one that shows the label on a lift.
    highlighted = internalHold;
    Highlight();
    if (internalHold) {
        if (a) a->SetSpeed(1.0f);
    } else {
        shadowAdjusting = true;
        if (a) a->SetSpeed(walkSpeed);
    }
    // An earlier motion must end first, or two routines would move shadowHeight toward different
    // heights at once.
    if (routine) routine.Stop();
    routine = StartRoutine(GrabMove(internalHold));
}

// Each step covers 14.8 * 0.02 = 0.296 units, so the 1.25 drop takes five steps, about 0.1 s. On a
// lift (check true) the routine moves only shadowHeight, toward one unit below the shadow's
// resting place, and leaves the body alone.
engine::Routine LittleGuy::GrabMove(bool check) {
    const engine::Vec3 start = transform().position();
    const engine::Vec3 bodyTarget = check ? start : engine::Vec3(start.x, start.y - kPutDownDrop, start.z);
    const engine::Vec3 shadowTarget(localShadowPos.x, check ? localShadowPos.y - 1.0f : localShadowPos.y, 0.0f);
    if (!shadowObject) {
        if (engine::SceneObject* shadow = object().FindChild("Shadow")) shadowObject = engine::Ref<engine::SceneObject>(shadow);
    }
    for (;;) {
        co_await engine::Wait(kGrabStep);
        constexpr float d = kGrabSpeed * kGrabStep;
        engine::Transform* shadow = shadowObject ? &shadowObject->transform() : nullptr;
        if (check) {
            // Held: the pointer places the shadow from shadowHeight.
            shadowHeight = engine::Mathf::MoveTowards(shadowHeight, shadowTarget.y, d);
        } else {
            const engine::Vec3 now = transform().position();
            const engine::Vec3 next = engine::Vec3::MoveTowards(now, engine::Vec3(bodyTarget.x, bodyTarget.y, 0.0f), d);
            // Through the transform at once: the body reads it from there.
            transform().SetPosition(next);
            shadowHeight = engine::Mathf::MoveTowards(shadowHeight, shadowTarget.y, d);
            if (shadow) {
                const float x = engine::Mathf::MoveTowards(shadow->localPosition().x, shadowTarget.x, d);
                shadow->SetLocalPosition(engine::Vec3(x, shadowHeight, 0.0f));
            }
        }
        const engine::Vec3 shadowAt = shadow ? shadow->localPosition() : shadowTarget;
        const engine::Vec3 bodyAt = transform().position();
        const engine::Vec3 bodyAim(bodyTarget.x, bodyTarget.y, 0.0f);
        // Both the shadow and the body must have arrived. MoveTowards stops on its target, so the
        // tolerance, a distance of 0.00001, has only rounding to cover.
        if ((shadowAt - shadowTarget).sqrMagnitude() < kReachedSq &&
            (engine::Vec3(bodyAt.x, bodyAt.y, 0.0f) - bodyAim).sqrMagnitude() < kReachedSq) {
            shadowAdjusting = false;
            // The path held before the lift began somewhere else, so a new one is asked for from
            // here. The handle is then emptied, which leaves HoldCheck nothing to stop.
            GrabPath();
            routine = {};
            co_return;
        }
    }
}

bool LittleGuy::StopThinkingCheck() {
    if (pauseAbilityToThink) {
        // animPaused remembers that the pause has been applied, so the parts are switched once on
        // the way in and once on the way out. With the animator off, the picture would otherwise
        // freeze on whatever frame it had reached.
        if (!animPaused) {
            if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetSprite(baseSprite);
            if (engine::SpriteRenderer* bucket = bucketRenderer.Get()) bucket->SetEnabled(false);
            if (engine::Animator* a = anim.Get()) a->SetEnabled(false);
            animPaused = true;
        }
    } else if (animPaused) {
        if (engine::SpriteRenderer* bucket = bucketRenderer.Get()) bucket->SetEnabled(true);
        if (engine::Animator* a = anim.Get()) a->SetEnabled(true);
        animPaused = false;
    }
    return pauseAbilityToThink;
}

engine::Routine LittleGuy::KeepSpawningParticlesForPlant(std::shared_ptr<Manager::FarmTileData> data,
                                                          float spawnrate) {
    if (!data || !data->cropData) co_return;
    const engine::Ref<engine::SpriteRenderer> cropSprite = data->objectRef;
    const PlantData* crop = data->cropData;
    const engine::Ref<engine::Transform> cropTrans =
        cropSprite ? engine::Ref<engine::Transform>(cropSprite->transform()) : engine::Ref<engine::Transform>();
    float spawnTimer = spawnrate;
    for (;;) {
        // The first step fires at once.
        if (spawnTimer >= spawnrate) {
            spawnTimer = 0.0f;
            Manager* m = TheManager();
            // Draws 0 or 1, so about half the rounds spawn a particle, while the shake below comes
            // every round.
            const int n = engine::Random::Range(0, 2);
            if (n > 0 && m) {
                const engine::SpriteRenderer* r = cropSprite.Get();
                const float spriteHeight = r ? r->localBounds().size().y : 1.0f;
                // Taller sprites spawn higher: a height of 2 gives h between 0.25 and 0.65, so the
                // particles start 1.1 to 1.5 above the cell's lower edge. A height of 1 gives 0
                // and a start at 0.85.
                const float h = r ? (spriteHeight - 1.0f) * engine::Random::Range(0.25f, 0.65f) : 0.0f;
                const float radius = crop->pollenType == PollenType::Tree ? kTreeParticleRadius : kCropParticleRadius;
                const engine::Vec3 at(static_cast<float>(data->tilePos.x) + 0.5f,
                                      static_cast<float>(data->tilePos.y) + 0.85f + h, 0.0f);
                m->MassSpawnParticles(n, at, h + 0.5f, radius, engine::Random::Range(0.85f, 1.5f), crop);
            }
            if (m && cropTrans) m->HitPlant(cropTrans.Get(), &transform(), false, true, false);
        }
        co_await engine::Wait(kGrabStep);
        // It ends with the crop.
        if (!data->cropData || !cropSprite || data->objectRef != cropSprite || !crop) co_return;
        spawnTimer += kGrabStep;
    }
}

void LittleGuy::FootDust(float xPos) {
    Manager* m = TheManager();
    if (!m) return;
    const int count = engine::Random::Range(1, 3);
    const engine::Vec3 p = transform().position();
    // The clip gives the offset for a worker facing the unflipped way. The dust is placed in world
    // space, where the mirror scale has no effect, so the sign is turned here.
    const float x = flipped ? -xPos : xPos;
    m->EmitParticles(m->particle_FootDust.Get(), count, engine::Vec3(p.x + x, p.y + kFootDustHeight, 0.0f),
                     std::nullopt, std::nullopt);
}

void LittleGuy::FootStepPlay() {
    if (!Manager::audioManagerSet) return;
    AudioManager* audio = Manager::audioManager.Get();
    if (!audio) return;
    // Uses the surface noted at the last cell entry, with concrete as the sound for anything
    // neither water nor dirt.
    const AudioManager::ClipArray& clips =
        onWaterTile ? audio->footstep_Water : (onDirt ? audio->footstep_Dirt : audio->footstep_Concrete);
    audio->PlayAudio_SoundEffect(AudioManager::RandomClip(clips), AudioManager::kGuyStep.volume,
                                 AudioManager::kGuyStep.type, &object());
}

void LittleGuy::SitDown(int value) { SetAnimBool("satDown", value != 0); }

void LittleGuy::Squish() {
    if (Manager::audioManagerSet) {
        if (AudioManager* audio = Manager::audioManager.Get()) audio->PlaySoundKind(audio->personSqueek, AudioManager::kGuySquish);
    }
    // Also takes a mirrored facing out of the scale.
    transform().SetLocalScale(engine::Vec3(1.0f, 1.0f, 1.0f));
    // A second click restarts the one repeating call; two of them would step the springs twice per
    // tick.
    if (IsInvoking(kSquishing)) CancelInvoke(kSquishing);
    s_Squish = true;
    squishTime = 0.0f;
    // The springs are set up by the first Squishing, so before that there is nothing to reset.
    // Only the values go back to 1: the velocity stays, and a click during the swing carries its
    // motion on.
    if (setSquishSpring) {
        squishSpringX.currentValue = squishSpringX.targetValue = 1.0f;
        squishSpringY.currentValue = squishSpringY.targetValue = 1.0f;
    }
    InvokeRepeating(kSquishing, 0.0f, engine::Time::fixedDelta());
    Journal::UpAchievementStat(AchievementStat::squeaks, 1, false);
}

void LittleGuy::Squishing() {
    TheManager();
    if (!setSquishSpring) {
        for (Manager::SpringValue* spring : {&squishSpringX, &squishSpringY}) {
            *spring = Manager::SpringValue{};
            spring->currentValue = 1.0f;
            spring->stiffness = kSquishStiffness;
            spring->damping = kSquishDamping;
        }
        setSquishSpring = true;
    }
    float targetX = 1.0f;
    float targetY = 1.0f;
    if (s_Squish) {
        squishTime += engine::Time::fixedDelta();
        targetX = kSquishX;
        targetY = kSquishY;
        // Ends the pull after 0.12 s, about six calls at a fixed step of 0.02 s. The targets are
        // already chosen, so this call still pulls toward the squash and the next one toward 1.
        if (squishTime >= kSquishSeconds) s_Squish = false;
    } else {
        const engine::Vec3 scale = transform().localScale();
        // The scale is the one written by the call before. A swinging spring also passes through
        // 1, so the velocities must have died down as well before the repeating call is cancelled.
        if (scale.x == 1.0f && scale.y == 1.0f && std::fabs(squishSpringX.currentVelocity) <= kSquishRest &&
            std::fabs(squishSpringY.currentVelocity) <= kSquishRest) {
            squishTime = 0.0f;
            CancelInvoke(kSquishing);
        }
    }
    Manager::SpringCalculation(squishSpringX, targetX, kSquishStep);
    Manager::SpringCalculation(squishSpringY, targetY, kSquishStep);
    transform().SetLocalScale(engine::Vec3(squishSpringX.currentValue, squishSpringY.currentValue, 0.0f));
}

void LittleGuy::SetCosmeticHat(const CosmeticData* hat) {
    cosmetic_Hat = hat;
    // HandleEquip reads the stored hat, so it has to come after the assignment.
    HandleEquip();
}

void LittleGuy::HandleEquip() {
    engine::SpriteRenderer* r = hatRender.Get();
    if (cosmetic_Hat) {
        if (r) {
            r->SetSprite(cosmetic_Hat->mainSprite);
            r->object().SetActive(true);
        }
        // Follows the stored hat even when there is no renderer to show it.
        equippedHat = true;
    } else {
        if (r) r->object().SetActive(false);
        equippedHat = false;
    }
}

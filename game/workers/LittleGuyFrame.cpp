// A worker's own upkeep: creation and scene start (the path callback), the per-frame step that
// asks for paths and reads the cell underfoot, facing, the action text and the clip events.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/physics/Body.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "game/interface/LanguageHandler.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"

namespace {

constexpr float kTalkingSpeedMin = 0.2f;
constexpr float kTalkingSpeedMax = 0.3f;
constexpr float kTalkingPitchMin = 0.55f;
constexpr float kTalkingPitchMax = 1.4f;

}  // namespace

void LittleGuy::OnCreated() {
    TheManager();
    if (!spriteRenderer) spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
    if (!baseSprite) {
        if (engine::SpriteRenderer* r = spriteRenderer.Get()) baseSprite = r->sprite();
    }
    if (!shadowObject) {
        if (engine::SceneObject* shadow = object().FindChild("Shadow")) {
            shadowObject = engine::Ref<engine::SceneObject>(shadow);
            const engine::Vec3 p = shadow->transform().localPosition();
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

    RegisterOperation("AnimationTime", &LittleGuy::AnimationTime);
    RegisterOperation("DisableEmotion", &LittleGuy::DisableEmotion);
    RegisterOperation("DoWobble", &LittleGuy::DoWobble);
    RegisterOperation("FootDust", &LittleGuy::FootDust);
    RegisterOperation("FootStepPlay", &LittleGuy::FootStepPlay);
    RegisterOperation("SitDown", &LittleGuy::SitDown);
}

void LittleGuy::OnSceneStart() {
    TheManager();
    if (!seeker) seeker = engine::Ref<engine::Seeker>(object().GetComponent<engine::Seeker>());
    pathCallback_.sceneStarted = true;
    OnActivated();
}

void LittleGuy::OnActivated() {
    // Scene start adds the path callback; a worker shown again after being hidden gets it back.
    if (!pathCallback_.sceneStarted || pathCallback_.id != 0) return;
    engine::Seeker* s = seeker.Get();
    if (!s) return;
    pathCallback_.id = s->AddPathCallback([self = engine::Ref<LittleGuy>(this)](const engine::Path& p) {
        if (LittleGuy* guy = self.Get()) guy->OnPathComplete(p);
    });
}

void LittleGuy::OnDeactivated() {
    if (pathCallback_.id == 0) return;
    if (engine::Seeker* s = seeker.Get()) s->RemovePathCallback(pathCallback_.id);
    pathCallback_.id = 0;
}

void LittleGuy::OnFrame() {
    calcPath = false;
    if (currentlyHeld != internalHold) {
        internalHold = currentlyHeld;
        HoldCheck();
        return;
    }
    if (currentlyHeld && internalHold) return;
    if (shadowAdjusting || StopThinkingCheck()) return;
    if (!manager) {
        TheManager();
        return;
    }
    Manager& m = *manager;
    if (!m.graphScannedAtStart) return;
    if (!doingTask) return;

    const engine::Vec3 pos = BodyPosition();
    if (!forcedPathGrab && !hasPath && !searchingForPath && taskCompleted) {
        GrabPath();
    } else {
        calcPath = true;
    }

    const int cx = static_cast<int>(std::floor(pos.x));
    const int cy = static_cast<int>(std::floor(pos.y));
    if (cx != lastTile.x || cy != lastTile.y) {
        const engine::Tilemap* farm = m.farmTilemap.Get();
        const engine::Vec3i cell = farm ? farm->WorldToCell(pos) : engine::Vec3i(cx, cy, 0);
        lastTile = engine::Vec2i(cell.x, cell.y);
        if (const std::shared_ptr<Manager::FarmTileData>& record = m.GetFarmTileAt(cell.x, cell.y)) {
            // The bonus stays once earned (until the game is loaded again).
            if (record->floorData) speedAdd = kFloorSpeedAdd;
            onWaterTile = record->isWaterTile || record->riverTile;
            onDirt = record->isDirt || record->locked;
            currentData = record;
        } else if (const engine::Tilemap* river = m.riverTilemap.Get(); river && river->HasTile(cell)) {
            // Wading in the river under the farm.
            onWaterTile = true;
            onDirt = false;
        }
    }
    if (IsStuck()) GiveUpTask();
}

void LittleGuy::SetFlipped(bool value) {
    flipped = value;
    const engine::Vec3 scale(value ? -1.0f : 1.0f, 1.0f, 1.0f);
    transform().SetLocalScale(scale);
    if (engine::Transform* t = antiFlipper.Get()) t->SetLocalScale(scale);
}

void LittleGuy::SetCurrentTask() {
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

// Built with the worker's per-frame behaviour (lifting and putting down).
void LittleGuy::HoldCheck() {}

bool LittleGuy::StopThinkingCheck() { return pauseAbilityToThink; }

// Built with the worker's per-frame behaviour.
engine::Routine LittleGuy::KeepSpawningParticlesForPlant(std::shared_ptr<Manager::FarmTileData> /*data*/,
                                                          float /*spawnrate*/) {
    co_return;
}

// Built with the worker's per-frame behaviour (its foot dust emitter).
void LittleGuy::FootDust(float /*xPos*/) {}

void LittleGuy::FootStepPlay() {
    if (!Manager::audioManagerSet) return;
    AudioManager* audio = Manager::audioManager.Get();
    if (!audio) return;
    const AudioManager::ClipArray& clips =
        onWaterTile ? audio->footstep_Water : (onDirt ? audio->footstep_Dirt : audio->footstep_Concrete);
    audio->PlayAudio_SoundEffect(AudioManager::RandomClip(clips), AudioManager::kGuyStep.volume,
                                 AudioManager::kGuyStep.type, &object());
}

void LittleGuy::SitDown(int value) { SetAnimBool("satDown", value != 0); }

/*
 * Keeps the night's state and the things that hang on it. StartLights and StopLights flip
 * nightTime, switch the ambience and walk the lamps. OnFrame reads the flag and runs either the
 * night branch, which grows fireflies, waters soil and releases more fireflies on two separate
 * timers, or the day branch, which fades the remaining fireflies out. spawnedFireflies doubles as
 * a pool: spent ones are deactivated, not removed, and GrabAFirefly reuses them before it makes
 * another.
 */
#include "game/world/DayNightHandler.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/Light2D.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/world/AudioManager.h"
#include "game/world/LightController.h"

engine::Ref<DayNightHandler> DayNightHandler::instance;

void DayNightHandler::OnCreated() {
    anim = engine::Ref<engine::Animator>(object().GetComponent<engine::Animator>());
    instance = engine::Ref<DayNightHandler>(this);
    SetRandomWaterCheckTimer();
    // The long first wait, 4 to 6 s, holds until GrabAFirefly or StopLights draws a short one of
    // 0.25 to 0.85 s.
    SetRandomFireflySpawnTimer(false);
    RegisterOperation("StartLights", &DayNightHandler::StartLights);
    RegisterOperation("StopLights", &DayNightHandler::StopLights);
    RegisterOperation("SetRandomWaterCheckTimer", &DayNightHandler::SetRandomWaterCheckTimer);
}

float DayNightHandler::FrameRate() const { return dayNightClip ? dayNightClip->frameRate : 0.0f; }

void DayNightHandler::SetRandomWaterCheckTimer() { waterTime = engine::Random::Range(0.6f, 7.0f); }

void DayNightHandler::SetRandomFireflySpawnTimer(bool small) {
    fireflyTime = small ? engine::Random::Range(0.25f, 0.85f) : engine::Random::Range(4.0f, 6.0f);
}

void DayNightHandler::StartLights() {
    nightTime = true;
    if (AudioManager* audio = AudioManager::Find(scene())) {
        audio->StartPlayingSong(true, Manager::currentWeather);
        audio->DayNightAmbientSwap(true);
    }
    for (LightController* lamp : scene().FindAll<LightController>())
        if (!lamp->turnOn && !lamp->flickering) lamp->TurnOnLight();
}

void DayNightHandler::StopLights() {
    // Only the firefly timer restarts; w_Timer keeps its count through the day into the next
    // night.
    f_Timer = 0.0f;
    SetRandomFireflySpawnTimer(true);
    nightTime = false;
    if (Manager::audioManagerSet)
        if (AudioManager* audio = Manager::audioManager.Get()) audio->DayNightAmbientSwap(false);
    // A lamp still fading keeps its fade.
    for (LightController* lamp : scene().FindAll<LightController>())
        if (lamp->turnOn && !lamp->flickering) lamp->TurnOffLight();
}

// Does not look at nightTime, so it must be called only when the lamps should be lit.
void DayNightHandler::CheckLights() {
    for (LightController* lamp : scene().FindAll<LightController>())
        if (!lamp->turnOn && !lamp->flickering) lamp->TurnOnLight();
}

void DayNightHandler::OnFrame() {
    using engine::Mathf;
    if (!manager) manager = engine::Ref<Manager>(Manager::Find());
    const float dt = engine::Time::delta();
    // One sway value serves all fireflies in the frame; MoveFirefly scales it by each one's
    // sineAdd and size.
    const float sway = 2.5f * std::sin(2.0f * engine::Time::time());
    if (nightTime) {
        for (Firefly& f : spawnedFireflies) {
            engine::SceneObject* ob = f.ob.Get();
            engine::Transform* t = f.tRef.Get();
            if (!ob || !t || !ob->activeSelf()) continue;
            // The exact comparison works because MoveTowards ends on f.size itself. Growth runs at
            // 1 per second, so going from 0.01 to a size of 1.2 takes about 1.2 s. A firefly
            // caught half faded when night returns grows back here. The light changes only while
            // the scale still does.
            if (t->localScale().x != f.size) {
                const float s = Mathf::MoveTowards(t->localScale().x, f.size, dt);
                t->SetLocalScale(engine::Vec3(s, s, s));
                if (engine::Light2D* light = f.lightRef.Get()) {
                    light->intensity = Mathf::MoveTowards(light->intensity, f.size, dt);
                    light->pointLightOuterRadius = Mathf::MoveTowards(light->pointLightOuterRadius, f.size * 0.83f, dt);
                }
            }
            MoveFirefly(f, sway, dt);
        }
        w_Timer += dt;
        if (w_Timer >= waterTime) {
            w_Timer = 0.0f;
            if (Manager* m = manager.Get()) {
                // When no tile is dry, waterTime stays as it is and the search repeats after the
                // same wait.
                if (const std::shared_ptr<Manager::FarmTileData> tile = m->GetAnyUnwateredTile()) {
                    m->WaterTile(tile->tilePos);
                    SetRandomWaterCheckTimer();
                }
            }
        }
        f_Timer += dt;
        if (f_Timer >= fireflyTime) {
            f_Timer = 0.0f;
            GrabAFirefly();
        }
        return;
    }
    for (Firefly& f : spawnedFireflies) {
        engine::SceneObject* ob = f.ob.Get();
        engine::Transform* t = f.tRef.Get();
        if (!ob || !t || !ob->activeSelf()) continue;
        // Shrinks only on frames where the draw is 0, so fireflies fade slowly and out of step,
        // while MoveFirefly still runs on the other frames.
        if (engine::Random::Range(0, 5) == 0) {
            if (t->localScale().x == 0.0f) {
                ob->SetActive(false);
                continue;
            }
            const float s = Mathf::MoveTowards(t->localScale().x, 0.0f, dt);
            t->SetLocalScale(engine::Vec3(s, s, s));
            float intensity = 0.0f;
            if (engine::Light2D* light = f.lightRef.Get()) {
                light->intensity = Mathf::MoveTowards(light->intensity, 0.0f, dt);
                intensity = light->intensity;
            }
            // Waits for the light too; a firefly without one counts as dark. If the scale hits 0
            // while the light is still on, the check at the top retires it on its next draw of 0.
            if (t->localScale().sqrMagnitude() < 1e-10f && intensity == 0.0f) {
                ob->SetActive(false);
                continue;
            }
        }
        MoveFirefly(f, sway, dt);
    }
}

void DayNightHandler::MoveFirefly(Firefly& f, float sway, float dt) {
    engine::Transform* t = f.tRef.Get();
    if (!t) return;
    t->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, f.rot + sway * f.sineAdd * f.size));
    // up() is read after the rotation is set, so the step follows the swayed heading: rot -10,
    // sway 2.5, sineAdd 4 and size 1 give 0 degrees, straight up.
    t->SetPosition(t->position() + t->up() * (dt * f.moveSpeed));
    // Deactivating rather than erasing keeps the loops over spawnedFireflies in OnFrame valid.
    if (t->position().y >= 18.0f)
        if (engine::SceneObject* ob = f.ob.Get()) ob->SetActive(false);
}

void DayNightHandler::GrabAFirefly() {
    Firefly* f = nullptr;
    for (Firefly& candidate : spawnedFireflies) {
        engine::SceneObject* ob = candidate.ob.Get();
        if (ob && !ob->activeSelf()) {
            ob->SetActive(true);
            f = &candidate;
            break;
        }
    }
    const float heading = engine::Random::Range(-20.0f, 10.0f);
    Manager* m = manager ? manager.Get() : Manager::Find();
    const engine::Vec3i cell = m ? m->GetRandomPointInPlotmereArea() : engine::Vec3i(0, 0, 0);
    const engine::Vec3 at(static_cast<float>(cell.x) + engine::Random::Range(0.0f, 1.0f),
                          static_cast<float>(cell.y) + engine::Random::Range(-10.0f, 0.0f), static_cast<float>(cell.z));
    const engine::Quaternion rotation = engine::Quaternion::Euler(0.0f, 0.0f, heading);
    if (!f) {
        engine::SceneObject& ob = scene().Instantiate(fireflyTemplate, at, rotation);
        Firefly made;
        made.ob = engine::Ref<engine::SceneObject>(ob);
        made.tRef = engine::Ref<engine::Transform>(ob.transform());
        made.lightRef = engine::Ref<engine::Light2D>(ob.GetComponentInChildren<engine::Light2D>(true));
        spawnedFireflies.push_back(made);
        // The pointer is taken after push_back, which may move the elements, and is used only
        // within this call.
        f = &spawnedFireflies.back();
    }
    f->sineAdd = engine::Random::Range(2.0f, 8.0f);
    f->size = engine::Random::Range(0.8f, 1.8f);
    f->moveSpeed = engine::Random::Range(0.6f, 1.2f);
    f->rot = heading;
    if (engine::Light2D* light = f->lightRef.Get()) light->intensity = 0.01f;
    if (engine::Transform* t = f->tRef.Get()) {
        t->SetRotation(rotation);
        t->SetLocalScale(engine::Vec3(0.01f, 0.01f, 0.01f));
        t->SetPosition(at);
    }
    SetRandomFireflySpawnTimer(true);
}

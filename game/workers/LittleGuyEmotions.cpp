// The worker's emotion bubble (its slides in and out, the watch on the emotion animation) and its
// gibberish talk.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/workers/LittleGuy.h"
#include "game/workers/ReactionManager.h"
#include "game/world/AudioFadeKeeper.h"
#include "game/world/AudioManager.h"

namespace {

// Shows a worker's feeling as a bubble that slides in, stays a few seconds and slides out, and
// lets the worker babble for a set time. ShowEmotion looks the emotion up in the reaction table,
// starts the slide in and the watch on the animation, and schedules DisableEmotion, which starts
// the slide out. Both slides share one routine handle, so a new slide replaces the one still
// running. A talk ends by showing a random emotion. The bubble's object and transform are gathered
// in OnCreated.
constexpr float kStep = 0.02f;
constexpr float kDisableMin = 4.0f;
constexpr float kDisableMax = 5.0f;
constexpr float kPauseMin = 0.1f;
constexpr float kPauseMax = 0.4f;
constexpr float kSyllableVolumeLow = -0.2f;
constexpr float kSyllableVolumeHigh = 0.1f;

// One slide of the bubble: position y and uniform scale eased toward their targets.
struct Slide {
    float fromY, toY, positionTime;
    float fromS, toS, scaleTime;
};
constexpr Slide kMoveIn{1.35f, 1.5f, 0.15f, 0.925f, 1.0f, 0.12f};
// Starts at the pose where kMoveIn ends (1.5 high, scale 1), so a bubble at rest leaves without a
// jump.
constexpr Slide kMoveOut{1.5f, 1.2f, 0.1f, 1.0f, 0.8f, 0.1f};

void PlaceBubble(engine::Transform* t, float y, float s) {
    if (!t) return;
    t->SetLocalPosition(engine::Vec3(0.0f, y, 0.0f));
    t->SetLocalScale(engine::Vec3(s, s, s));
}

}  // namespace

void LittleGuy::ShowEmotion(Emotions emotion) {
    // Up to, but excluding, the largest value: a random emotion is never Rage.
    if (emotion == Emotions::Null) emotion = static_cast<Emotions>(engine::Random::Range(0, static_cast<int>(Emotions::Rage)));
    const ReactionManager* table = ReactionManager::instance.Get();
    const ReactionManager::EmotionData* data = table ? table->Find(emotion) : nullptr;
    // Returns before anything is touched: a bubble already showing stays, with its pending hide.
    if (!data) return;
    if (engine::SpriteRenderer* bubble = emotionRender.Get()) bubble->SetSprite(data->spriteRef);
    if (engine::Animator* a = anim.Get()) {
        a->SetTrigger("showEmotion");
        a->SetInteger("emotionType", data->emotionAnimNumber);
    }
    // Two slides would fight over the same transform, and an old slide out would end by switching
    // off the bubble that is being shown now.
    if (emotionMoveRoutine) emotionMoveRoutine.Stop();
    emotionMoveRoutine = StartRoutine(MoveInEmotion());
    if (emotionAnimationTracker) emotionAnimationTracker.Stop();
    emotionAnimationTracker = StartRoutine(CheckFinishEmotion());
    // Earlier pending calls stay: each show hides the bubble 4 to 5 s later.
    Invoke("DisableEmotion", engine::Random::Range(kDisableMin, kDisableMax));
}

void LittleGuy::DisableEmotion() {
    if (engine::Animator* a = anim.Get()) a->SetInteger("emotionType", -1);
    if (emotionMoveRoutine) emotionMoveRoutine.Stop();
    emotionMoveRoutine = StartRoutine(MoveOutEmotion());
}

namespace {

// Steps the slide until both values sit exactly on their targets (every pair lies within a
// factor of two, so the last step lands on the target exactly).
engine::Routine RunSlide(engine::Ref<engine::Transform> bubble, Slide slide) {
    float y = slide.fromY;
    float s = slide.fromS;
    float elapsed = 0.0f;
    PlaceBubble(bubble.Get(), y, s);
    while (y != slide.toY || s != slide.toS) {
        co_await engine::Wait(kStep);
        elapsed += kStep;
        // Each step blends from the current value, not from the start, so the slide runs ahead of
        // a straight line. Moving in, y goes from 1.35 to 1.37 (2/15 of the way), then to about
        // 1.405 (4/15 of the rest).
        y = y + (slide.toY - y) * engine::Mathf::Clamp01(elapsed / slide.positionTime);
        s = s + engine::Mathf::Clamp01(elapsed / slide.scaleTime) * (slide.toS - s);
        PlaceBubble(bubble.Get(), y, s);
    }
}

}  // namespace

engine::Routine LittleGuy::MoveInEmotion() {
    if (engine::SceneObject* ob = emotionRenderOb.Get()) ob->SetActive(true);
    co_await RunSlide(emotionRenderTrans, kMoveIn);
}

engine::Routine LittleGuy::MoveOutEmotion() {
    co_await RunSlide(emotionRenderTrans, kMoveOut);
    // Reached only when the slide has run out; if ShowEmotion stops it midway, the bubble's object
    // stays active.
    if (engine::SceneObject* ob = emotionRenderOb.Get()) ob->SetActive(false);
}

engine::Routine LittleGuy::CheckFinishEmotion() {
    for (;;) {
        co_await engine::Wait(kStep);
        engine::Animator* a = anim.Get();
        if (!a) co_return;
        // While the trigger still reads as set, layer 0 may be reporting the state before the
        // emotion, whose time can already be past 1. Both tests together wait for the emotion's
        // own end.
        if (!a->GetBool("showEmotion") && a->GetCurrentStateInfo(0).normalizedTime >= 1.0f) {
            a->SetInteger("emotionType", -1);
            co_return;
        }
    }
}

// The clips come by value because the routine outlives the call that starts it. Time is counted
// from the waits, not from clip lengths: with duration 1, interval 0.25 and no pauses, four
// syllables start, at 0, 0.25, 0.5 and 0.75 s. The interval must be above zero, or syllables would
// not bring the end nearer.
engine::Routine LittleGuy::TalkForSeconds(std::vector<std::shared_ptr<engine::AudioClip>> clips, float duration,
                                          engine::Vec2 pitchRange, float interval, float pauseChance) {
    currentlyTalking = true;
    AudioManager* audio = AudioManager::instance();
    const std::string kind = AudioManager::FellaTalkingType(playerSetName);
    float spoken = 0.0f;
    for (;;) {
        if (spoken >= duration) break;
        if (engine::Random::value() < pauseChance) {
            const float pause = engine::Random::Range(kPauseMin, kPauseMax);
            co_await engine::Wait(pause);
            spoken += pause;
            LittleGuy* partner = fellaToMeet.Get();
            // Alone (or the partner gone) the talk ends at the pause.
            if (!partner) break;
            // The partner is told only of the pauses; the syllable intervals are not added to its
            // count.
            partner->otherTalkingTime += pause;
            continue;
        }
        // Without clips the talk is silent but still takes its full time.
        if (!clips.empty()) {
            const std::shared_ptr<engine::AudioClip>& clip = clips[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(clips.size())))];
            engine::AudioSource* voice = voiceBox.Get();
            if (voice) {
                voice->SetPitch(talkingPitch * engine::Random::Range(pitchRange.x, pitchRange.y));
                // The keeper is looked up until found and then kept, while its volume is read
                // again for each syllable so that a change is followed.
                if (!audioKeeper) audioKeeper = engine::Ref<AudioFadeKeeper>(voice->object().GetComponent<AudioFadeKeeper>());
                if (const AudioFadeKeeper* keeper = audioKeeper.Get()) voice->SetVolume(keeper->volume);
            }
            if (audio) {
                audio->PlayAudio_SoundEffect(
                    clip, AudioManager::kFellaTalkingVolume + engine::Random::Range(kSyllableVolumeLow, kSyllableVolumeHigh),
                    kind, &object(), voice, true);
            }
        }
        co_await engine::Wait(interval);
        spoken += interval;
    }
    // Both ways out of the loop, time used up or no partner at a pause, arrive here.
    currentlyTalking = false;
    ShowEmotion();
}

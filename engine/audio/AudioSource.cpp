/*
 * Keeps the playing state of one source: a main clip with its position, and a ring of one-shots.
 * Play and PlayOneShot enter the source in the system's sounding list; the system then calls
 * Advance once a frame, and a false result lets the source drop off the list. The back end, when
 * there is one, is told of the changes but decides none of them. The system is reached through the
 * scene's world, so these calls need a source that is in a scene.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

namespace engine {

// The one-shot counter starts at 1 again in a copy, so ids are unique only within one source.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      outputGroup_(other.outputGroup_) {}

AudioSystem& AudioSource::System() const { return scene().world().Extension<AudioSystem>(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again lets it play on undisturbed.
    if (clip == clip_) return;
    if (playing_ || paused_) {
        // Reported before clip_ changes, so the back end still sees the old clip. One-shots are
        // not stopped here.
        if (AudioBackend* b = System().backend()) b->OnStop(*this, System().now());
        playing_ = paused_ = false;
        position_ = 0.0;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::Play() {
    AudioSystem& sys = System();
    if (!clip_) {
        playing_ = paused_ = false;
    } else {
        // Only a paused source keeps its position; one that is already playing starts over.
        if (!paused_) position_ = 0.0;
        playing_ = true;
        paused_ = false;
        sys.AddSounding(*this);
    }
    if (AudioBackend* b = sys.backend()) b->OnPlay(*this, sys.now());
}

void AudioSource::Stop() { StopAll(true); }

void AudioSource::StopAll(bool report) {
    AudioSystem& sys = System();
    AudioBackend* b = report ? sys.backend() : nullptr;
    const double now = sys.now();
    playing_ = paused_ = false;
    position_ = 0.0;
    // The flags are cleared by now, so a back end that asks isPlaying here reads false.
    if (b) b->OnStop(*this, now);
    for (int i = 0; i < oneShotCount_; ++i) {
        const int slot = (oneShotFirst_ + i) % kOneShotChannels;
        if (b) b->OnOneShotEnded(*this, oneShots_[static_cast<std::size_t>(slot)].id, now);
        oneShotClips_[static_cast<std::size_t>(slot)].reset();
    }
    oneShotFirst_ = oneShotCount_ = 0;
}

void AudioSource::Pause() {
    // A stopped or already paused source is left as it is, and nothing is reported.
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    AudioSystem& sys = System();
    if (AudioBackend* b = sys.backend()) b->OnPause(*this, sys.now());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    AudioSystem& sys = System();
    const double now = sys.now();
    AudioBackend* b = sys.backend();
    if (std::isnan(volumeScale) || volumeScale < 0.0f) volumeScale = 0.0f;
    AudioOneShot shot;
    shot.clip = clip.get();
    shot.volumeScale = volumeScale;
    // The scale has no upper limit, so the product can pass 1: volume 0.5 with scale 3 gives 1.5.
    shot.volume = volume_ * volumeScale;
    shot.pitch = pitch_;
    if (!clip) {
        // Reported so tests see the call, but nothing sounds.
        if (b) b->OnPlayOneShot(*this, shot, now);
        return;
    }
    if (oneShotCount_ == kOneShotChannels) {
        // All channels busy: the oldest makes room.
        const auto oldest = static_cast<std::size_t>(oneShotFirst_);
        if (b) b->OnOneShotEnded(*this, oneShots_[oldest].id, now);
        oneShotClips_[oldest].reset();
        // With the oldest in slot 31, first wraps to 0 and the count drops to 31, so the new shot
        // lands in (0 + 31) % 32 = 31, the slot just freed.
        oneShotFirst_ = (oneShotFirst_ + 1) % kOneShotChannels;
        --oneShotCount_;
    }
    // Taken after the null check, so a call without a clip is reported with id 0 and uses up no
    // id.
    shot.id = nextOneShotId_++;
    // At pitch 0 a clip never moves on, so it sounds until stopped or dropped.
    const double speed = std::fabs(static_cast<double>(pitch_));
    // A 2 s clip at pitch -2 sounds for 1 s. A clip of length 0 gets 0 even at pitch 0, so the
    // next Advance ends it.
    shot.remaining = speed > 0.0 ? clip->length() / speed
                                 : (clip->length() > 0.0f ? std::numeric_limits<double>::infinity() : 0.0);
    const auto slot = static_cast<std::size_t>((oneShotFirst_ + oneShotCount_) % kOneShotChannels);
    oneShots_[slot] = shot;
    // The shot holds only a raw clip pointer; this entry in the same slot owns the clip, so the
    // two arrays must move together.
    oneShotClips_[slot] = std::move(clip);
    ++oneShotCount_;
    sys.AddSounding(*this);
    if (b) b->OnPlayOneShot(*this, shot, now);
}

float AudioSource::gain() const {
    const float group = outputGroup_ ? outputGroup_->ChainGain() : 1.0f;
    return volume_ * group * System().listenerVolume();
}

int AudioSource::CopyOneShots(AudioOneShot* out, int capacity) const {
    // When capacity is too small, the newest shots are the ones left out.
    const int n = std::min(capacity, oneShotCount_);
    for (int i = 0; i < n; ++i)
        out[i] = oneShots_[static_cast<std::size_t>((oneShotFirst_ + i) % kOneShotChannels)];
    return n;
}

bool AudioSource::Advance(double dt) {
    AudioSystem& sys = System();
    AudioBackend* b = sys.backend();
    const double now = sys.now();
    if (playing_ && clip_) {
        position_ += dt * std::fabs(static_cast<double>(pitch_));
        const double length = clip_->length();
        if (position_ >= length) {
            if (loop_) {
                // The remainder keeps the overshoot: 2.3 s into a 2 s loop goes on at 0.3. Length
                // 0 is handled apart because fmod by 0 gives NaN.
                position_ = length > 0.0 ? std::fmod(position_, length) : 0.0;
            } else {
                // Cleared before the report, so a Play made from OnEnded is not undone afterwards.
                playing_ = false;
                position_ = 0.0;
                if (b) b->OnEnded(*this, now);
            }
        }
    }
    // One-shots end in the order they started only when they are equally long: sweep them all.
    int kept = 0;
    for (int i = 0; i < oneShotCount_; ++i) {
        const auto from = static_cast<std::size_t>((oneShotFirst_ + i) % kOneShotChannels);
        AudioOneShot& shot = oneShots_[from];
        shot.remaining -= dt;
        if (shot.remaining <= 0.0) {
            if (b) b->OnOneShotEnded(*this, shot.id, now);
            oneShotClips_[from].reset();
            continue;
        }
        // The write place never runs ahead of the read place, so only swept slots are overwritten:
        // if the second of three shots ends, the third moves into its slot and the order by age
        // holds.
        const auto to = static_cast<std::size_t>((oneShotFirst_ + kept) % kOneShotChannels);
        if (to != from) {
            oneShots_[to] = shot;
            oneShotClips_[to] = std::move(oneShotClips_[from]);
        }
        ++kept;
    }
    oneShotCount_ = kept;
    if (kept == 0) oneShotFirst_ = 0;
    // A paused source counts as sounding and stays on the system's list, though its position
    // stands still.
    return playing_ || paused_ || oneShotCount_ > 0;
}

void AudioSource::OnDeactivated() {
    // A source that is switched off falls silent.
    if (playing_ || paused_ || oneShotCount_ > 0) StopAll(true);
}

void AudioSource::OnDestroyed() {
    // A source already silenced by OnDeactivated fails this test, so its stop is not reported
    // twice.
    if (playing_ || paused_ || oneShotCount_ > 0) StopAll(true);
}

}  // namespace engine

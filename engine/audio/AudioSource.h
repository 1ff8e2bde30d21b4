#pragma once
// Plays clips on a scene object: one clip with Play (looped or not), and any number of
// overlapping one-shots on a pool of 32 channels (the oldest is dropped for a new one when
// all are busy). isPlaying follows the Play clip only. The gain heard is
// volume x 10^(dB of the output group's chain / 20) x the listener volume.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr int kOneShotChannels = 32;

    AudioSource() = default;
    // A copy takes the settings (clip, volume, pitch, loop, group), not what is sounding.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to [0, 1]; NaN reads as 0.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Clamped to [-3, 3] (a negative pitch plays backwards, as long as a positive one); NaN reads as 1.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // nullptr: straight to the listener, past the mixer.
    AudioMixerGroup* outputGroup() const { return outputGroup_; }
    void SetOutputGroup(AudioMixerGroup* group) { outputGroup_ = group; }

    // True from Play until Stop, Pause, or the end of a clip that does not loop. One-shots
    // never set it.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Seconds into the Play clip.
    double time() const { return position_; }
    int oneShotCount() const { return oneShotCount_; }

    // Starts the clip from the beginning, or resumes it after Pause. Without a clip nothing
    // sounds (the call is still reported to the back end).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Holds the clip where it is; Play resumes it. One-shots go on.
    void Pause();
    // Plays the clip once over whatever sounds, at this source's pitch and volume x volumeScale
    // as they are now (later changes do not touch it). A null clip plays nothing.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // volume x the output group chain's gain x the listener volume.
    float gain() const;
    // The one-shots sounding, oldest first.
    int CopyOneShots(AudioOneShot* out, int capacity) const;

    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class AudioSystem;
    AudioSystem& System() const;
    void StopAll(bool report);
    // Moves the clip and one-shots on by dt seconds; false when nothing sounds any more.
    bool Advance(double dt);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    AudioMixerGroup* outputGroup_ = nullptr;

    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0.0;
    // Ring of one-shots: the oldest at oneShotFirst_. The clips are kept alive while they sound.
    std::array<AudioOneShot, kOneShotChannels> oneShots_{};
    std::array<std::shared_ptr<AudioClip>, kOneShotChannels> oneShotClips_{};
    int oneShotFirst_ = 0;
    int oneShotCount_ = 0;
    std::uint64_t nextOneShotId_ = 1;
};

}  // namespace engine

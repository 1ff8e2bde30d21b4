#pragma once
// The sound of one world: its mixer, the listener volume, the back end, and the clock that
// moves playing sources on. Sound runs in real time: sources advance by the unscaled frame
// time at the end of every frame, whatever the time scale.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/FramePhase.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

class AudioSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current world's sound.
    static AudioSystem& Current();

    AudioMixer& mixer() { return mixer_; }
    // The global listener volume, [0, 1].
    float listenerVolume() const { return listenerVolume_; }
    // Clamped to [0, 1]; NaN reads as 0.
    void SetListenerVolume(float volume);

    // nullptr: no back end (silent).
    AudioBackend* backend() const { return backend_.get(); }
    void SetBackend(std::shared_ptr<AudioBackend> backend) { backend_ = std::move(backend); }

    // The unscaled clock, seconds: the time stamped on every back-end call.
    double now() const;
    // The sources that are sounding (a clip playing or paused, or one-shots); a Ref may read
    // empty when its source was freed since the last frame.
    const std::vector<Ref<AudioSource>>& sounding() const { return sounding_; }

private:
    friend class AudioSource;
    void AddSounding(AudioSource& source);
    void Advance();

    World& world_;
    AudioMixer mixer_;
    float listenerVolume_ = 1.0f;
    std::shared_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sounding_;
    std::vector<Ref<AudioSource>> advancing_;
    PhaseHookId hook_ = 0;
};

}  // namespace engine

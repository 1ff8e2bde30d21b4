#pragma once
// Plays the engine's sound through SDL2_mixer. The engine keeps the playing state; this mirrors
// it on mixer channels: a source's clip on one channel (looping when the source loops), each
// one-shot on its own, every channel's volume set each frame from the source's gain (its volume,
// the mixer group chain's decibels and the listener volume). Pitch is taken when a sound starts
// (resampled copies, see SdlAudioClip). Clips that are not SDL clips, or missing, are silent.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 64;

    // Opens the default audio device and installs the SDL clip decoder; nullptr (logged) when
    // there is no audio device, and the game stays silent.
    static std::shared_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void OnPlay(const AudioSource& source, double time) override;
    void OnPlayOneShot(const AudioSource& source, const AudioOneShot& shot, double time) override;
    void OnStop(const AudioSource& source, double time) override;
    void OnPause(const AudioSource& source, double time) override;
    void OnEnded(const AudioSource& source, double time) override;
    void OnOneShotEnded(const AudioSource& source, std::uint64_t id, double time) override;
    void OnFrame(AudioSystem& system) override;

    // Channels this back end is playing on now.
    int busyChannels() const;
    // The volume (0..128) last given to the channel of a source's clip; -1 when it has none.
    int ClipChannelVolume(const AudioSource& source) const;

private:
    struct Token {
        explicit Token() = default;
    };

public:
    explicit SdlAudioBackend(Token);

private:
    struct ClipVoice {
        Ref<AudioSource> source;
        int channel = -1;
        bool paused = false;
    };
    struct ShotVoice {
        Ref<AudioSource> source;
        int channel = -1;
        float volume = 0.0f;  // fixed at the call
    };
    // Who started each channel last: a source's clip (shot 0) or a one-shot id.
    struct Owner {
        Handle source;
        std::uint64_t shot = 0;
        bool busy = false;
    };
    int Start(const AudioClip* clip, float pitch, bool loop, Handle source, std::uint64_t shot);
    void Release(int channel, Handle source, std::uint64_t shot, int fadeMs);

    std::unordered_map<Handle, ClipVoice> clips_;
    std::unordered_map<std::uint64_t, ShotVoice> shots_;
    std::vector<Owner> owners_;
    std::vector<std::uint64_t> finished_;  // scratch
    std::vector<Handle> finishedClips_;     // scratch
};

}  // namespace engine

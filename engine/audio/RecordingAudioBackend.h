#pragma once
// The test back end: records every Play, PlayOneShot, Stop, Pause, end, mixer write and
// listener change with what they carried, and answers "is it playing" and "what does this
// parameter hold" from what it was told.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"

namespace engine {

enum class AudioEventKind { Play, PlayOneShot, Stop, Pause, Ended, OneShotEnded, MixerWrite, ListenerVolume };

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    double time = 0.0;  // unscaled clock, seconds
    Ref<AudioSource> source;
    std::string sourceName;  // the source's object name
    std::string clip;        // empty when there was none
    float volume = 0.0f;     // the source's volume (a one-shot: volume x scale)
    float volumeScale = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    std::string group;          // the output group's name, empty when none
    std::uint64_t oneShot = 0;  // one-shot id (PlayOneShot, OneShotEnded)
    std::string parameter;      // MixerWrite
    float value = 0.0f;         // MixerWrite dB, ListenerVolume volume
};

class RecordingAudioBackend : public AudioBackend {
public:
    const std::vector<AudioEvent>& events() const { return events_; }
    void Clear();
    int Count(AudioEventKind kind) const;
    // Events of one kind, in order.
    std::vector<AudioEvent> Of(AudioEventKind kind) const;
    // The last event of a kind; nullptr when there was none.
    const AudioEvent* Last(AudioEventKind kind) const;

    // As told: Play with a clip starts it; Stop, Pause and the end stop it.
    bool IsPlaying(const AudioSource& source) const;
    // The last value written to the parameter; nothing when it was never written.
    std::optional<float> GetFloat(std::string_view parameter) const;

    void OnPlay(const AudioSource& source, double time) override;
    void OnPlayOneShot(const AudioSource& source, const AudioOneShot& shot, double time) override;
    void OnStop(const AudioSource& source, double time) override;
    void OnPause(const AudioSource& source, double time) override;
    void OnEnded(const AudioSource& source, double time) override;
    void OnOneShotEnded(const AudioSource& source, std::uint64_t id, double time) override;
    void OnMixerWrite(const AudioMixer& mixer, const std::string& parameter, float dB, double time) override;
    void OnListenerVolume(float volume, double time) override;

private:
    AudioEvent FromSource(AudioEventKind kind, const AudioSource& source, double time) const;
    std::vector<AudioEvent> events_;
    std::unordered_map<Ref<AudioSource>, bool> playing_;
    std::unordered_map<std::string, float> parameters_;
};

}  // namespace engine

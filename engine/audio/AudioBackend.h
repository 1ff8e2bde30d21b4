#pragma once
// What plays the sound: told of every start, stop and mixer write, and given the frame after
// the sources advanced. The engine keeps the playing state itself (clips end after their
// length in unscaled time), so a back end only mirrors it. The SDL2_mixer back end plays;
// RecordingAudioBackend records for tests.
#include <cstdint>
#include <string>

namespace engine {

class AudioSource;
class AudioClip;
class AudioMixer;
class AudioSystem;

// One PlayOneShot as it sounds: clip, volume and pitch fixed at the call.
struct AudioOneShot {
    std::uint64_t id = 0;
    const AudioClip* clip = nullptr;
    float volume = 0.0f;  // the source's volume x volumeScale at the call
    float volumeScale = 1.0f;
    float pitch = 1.0f;
    double remaining = 0.0;  // seconds still to sound
};

class AudioBackend {
public:
    virtual ~AudioBackend();
    // `time` is the unscaled clock in seconds.
    virtual void OnPlay(const AudioSource& /*source*/, double /*time*/) {}
    virtual void OnPlayOneShot(const AudioSource& /*source*/, const AudioOneShot& /*shot*/, double /*time*/) {
    }
    virtual void OnStop(const AudioSource& /*source*/, double /*time*/) {}
    virtual void OnPause(const AudioSource& /*source*/, double /*time*/) {}
    // A clip that does not loop reached its end.
    virtual void OnEnded(const AudioSource& /*source*/, double /*time*/) {}
    // A one-shot ended, was dropped for a newer one, or was stopped with its source.
    virtual void OnOneShotEnded(const AudioSource& /*source*/, std::uint64_t /*id*/, double /*time*/) {}
    virtual void OnMixerWrite(const AudioMixer& /*mixer*/, const std::string& /*parameter*/, float /*dB*/,
                              double /*time*/) {}
    virtual void OnListenerVolume(float /*volume*/, double /*time*/) {}
    // Once a frame, after the sources advanced (gains may have changed).
    virtual void OnFrame(AudioSystem& /*system*/) {}
};

}  // namespace engine

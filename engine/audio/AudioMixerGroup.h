#pragma once
// One bus of the mixer. Its volume is the exposed parameter of the same name, in decibels.
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent);
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer& audioMixer() const { return *mixer_; }
    // The exposed parameter that sets this group's volume.
    const std::string& volumeParameter() const { return name_; }
    float volumeDb() const { return volumeDb_; }

    // Sum of the decibels of this group and every group above it.
    float ChainDb() const;
    // 10^(ChainDb / 20); 0 when any group of the chain, or the sum, is at the floor (silence).
    float ChainGain() const;

private:
    friend class AudioMixer;
    AudioMixer* mixer_;
    std::string name_;
    AudioMixerGroup* parent_;
    float volumeDb_ = 0.0f;
};

}  // namespace engine

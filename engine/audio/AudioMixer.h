#pragma once
// The game's mixer: Master at the root with Music, SFX and Weather under it. Each group's
// volume is an exposed parameter of the group's name, in decibels, stored clamped to
// [-80, +20]; -80 is silence, so -infinity (20 log10 0) and NaN are stored as -80.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer {
public:
    static constexpr float kMinDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    explicit AudioMixer(std::string name = "MainMixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    AudioMixerGroup& master() { return *groups_[0]; }
    AudioMixerGroup& music() { return *groups_[1]; }
    AudioMixerGroup& sfx() { return *groups_[2]; }
    AudioMixerGroup& weather() { return *groups_[3]; }
    // nullptr when the mixer has no group of that name.
    AudioMixerGroup* FindGroup(std::string_view name);

    // Sets an exposed parameter; false (and nothing written) when no parameter has the name.
    bool SetFloat(std::string_view parameter, float dB);
    // Reads an exposed parameter into dB; false (dB untouched) when no parameter has the name.
    bool GetFloat(std::string_view parameter, float& dB) const;
    bool HasParameter(std::string_view parameter) const;

    // Called after every write with the parameter and the stored value (the audio back end
    // listens here).
    using WriteListener = std::function<void(const AudioMixer&, const std::string&, float)>;
    void SetWriteListener(WriteListener listener) { onWrite_ = std::move(listener); }

    // Every parameter back to 0 dB; no write is reported.
    void ResetParameters();

    // The stored form of a decibel value: clamped to [-80, +20], NaN as -80.
    static float ClampDb(float dB);
    // 10^(dB / 20), with the floor (and anything below) as 0.
    static float DbToLinear(float dB);
    // 20 log10(linear), clamped; 0 or less (or NaN) gives the floor.
    static float LinearToDb(float linear);

private:
    AudioMixerGroup* FindParameter(std::string_view parameter) const;
    std::string name_;
    std::array<std::unique_ptr<AudioMixerGroup>, 4> groups_;
    WriteListener onWrite_;
};

}  // namespace engine

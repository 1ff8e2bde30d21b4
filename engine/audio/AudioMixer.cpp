/*
 * Keeps a fixed tree of four groups and sets their decibel values by parameter name. SetFloat
 * clamps, stores and then tells the write listener, so the listener gets the value as stored. The
 * conversions to and from linear gain use the same clamp.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    // The root is built first, because the other three take its address as their parent.
    groups_[0] = std::make_unique<AudioMixerGroup>(*this, "Master", nullptr);
    groups_[1] = std::make_unique<AudioMixerGroup>(*this, "Music", groups_[0].get());
    groups_[2] = std::make_unique<AudioMixerGroup>(*this, "SFX", groups_[0].get());
    groups_[3] = std::make_unique<AudioMixerGroup>(*this, "Weather", groups_[0].get());
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) {
    for (auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

AudioMixerGroup* AudioMixer::FindParameter(std::string_view parameter) const {
    for (const auto& g : groups_)
        if (g->volumeParameter() == parameter) return g.get();
    return nullptr;
}

bool AudioMixer::HasParameter(std::string_view parameter) const {
    return FindParameter(parameter) != nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    AudioMixerGroup* g = FindParameter(parameter);
    if (!g) return false;
    g->volumeDb_ = ClampDb(dB);
    if (onWrite_) onWrite_(*this, g->volumeParameter(), g->volumeDb_);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
    const AudioMixerGroup* g = FindParameter(parameter);
    if (!g) return false;
    dB = g->volumeDb_;
    return true;
}

void AudioMixer::ResetParameters() {
    for (auto& g : groups_) g->volumeDb_ = 0.0f;
}

float AudioMixer::ClampDb(float dB) {
    // Comparisons with NaN are false, so without this test it would pass through the clamp below
    // unchanged.
    if (std::isnan(dB)) return kMinDb;
    return dB < kMinDb ? kMinDb : (dB > kMaxDb ? kMaxDb : dB);
}

float AudioMixer::DbToLinear(float dB) {
    const float d = ClampDb(dB);
    if (d <= kMinDb) return 0.0f;
    // -20 dB gives 0.1, 0 dB gives 1 and +20 dB gives 10.
    return std::pow(10.0f, d / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
    // Written as a negated test so that NaN also takes this way out.
    if (!(linear > 0.0f)) return kMinDb;
    return ClampDb(20.0f * std::log10(linear));
}

}  // namespace engine

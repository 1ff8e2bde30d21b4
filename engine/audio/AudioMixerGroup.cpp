/*
 * Adds up volumes from a bus to the root and turns the sum into a linear gain.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
    : mixer_(&mixer), name_(std::move(name)), parent_(parent) {}

float AudioMixerGroup::ChainDb() const {
    float sum = 0.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) sum += g->volumeDb_;
    return sum;
}

float AudioMixerGroup::ChainGain() const {
    // Each bus is tested alone first: Music at -80 under Master at +20 sums to -60, which would
    // still sound, at 0.001.
    for (const AudioMixerGroup* g = this; g; g = g->parent_)
        if (g->volumeDb_ <= AudioMixer::kMinDb) return 0.0f;
    const float sum = ChainDb();
    if (sum <= AudioMixer::kMinDb) return 0.0f;
    return std::pow(10.0f, sum / 20.0f);
}

}  // namespace engine

#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world) {
    mixer_.SetWriteListener([this](const AudioMixer& m, const std::string& parameter, float dB) {
        if (backend_) backend_->OnMixerWrite(m, parameter, dB, now());
    });
    // Last in the draw phase, so a frame's sounds have all been started before they advance.
    hook_ = world_.AddPhaseHook(
        FramePhase::Draw, [this] { Advance(); }, 1000);
}

AudioSystem::~AudioSystem() { world_.RemovePhaseHook(hook_); }

AudioSystem& AudioSystem::Current() { return World::Current().Extension<AudioSystem>(); }

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (backend_) backend_->OnListenerVolume(listenerVolume_, now());
}

double AudioSystem::now() const { return TicksToSeconds(world_.unscaledTicks()); }

void AudioSystem::AddSounding(AudioSource& source) {
    const Ref<AudioSource> r(source);
    if (std::find(sounding_.begin(), sounding_.end(), r) == sounding_.end()) sounding_.push_back(r);
}

void AudioSystem::Advance() {
    const double dt = TicksToSeconds(world_.unscaledDeltaTicks());
    // Work on a copy: a back end told of an end may start new sounds.
    advancing_ = sounding_;
    sounding_.clear();
    for (const auto& r : advancing_) {
        AudioSource* s = r.Get();
        if (s && s->Advance(dt)) AddSounding(*s);
    }
    if (backend_) backend_->OnFrame(*this);
}

}  // namespace engine

/*
 * Builds clips from a name and a length, storing any length that is not finite and above zero as
 * 0, and passes loading by name to the clip library.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/audio/AudioClipLibrary.h"

namespace engine {

AudioClip::AudioClip(std::string name, float length)
    : name_(std::move(name)), length_(std::isfinite(length) && length > 0.0f ? length : 0.0f) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float length) {
    return std::make_shared<AudioClip>(std::move(name), length);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) { return AudioClipLibrary::Load(name); }

}  // namespace engine

/*
 * Defines the interface's only out-of-line member.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {

// Virtual, so base-pointer deletion runs derived destructors.
AudioBackend::~AudioBackend() = default;

}  // namespace engine

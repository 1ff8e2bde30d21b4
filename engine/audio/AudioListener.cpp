/*
 * Forwards the global volume to the sound system of whichever world is current at the call.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() { return AudioSystem::Current().listenerVolume(); }

void AudioListener::SetVolume(float volume) { AudioSystem::Current().SetListenerVolume(volume); }

}  // namespace engine

#pragma once
// Sits beside a looping sound source on a world object (a worker's voice, the seed-planting
// drone): the sound service writes the loudness it should have for the camera's zoom and its
// place in the view into `volume`, and the owner of the source applies it.
#include "engine/core/Component.h"

class AudioFadeKeeper : public engine::Component {
public:
    // The source's loudness at neutral zoom (scene data).
    float baseVolume = 1.0f;
    // Written by AudioManager::FadeAudioSources.
    float volume = 1.0f;
};

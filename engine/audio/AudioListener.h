#pragma once
// The listener's global volume of the current world, [0, 1]; it multiplies every sound.
namespace engine {

class AudioListener {
public:
    static float volume();
    // Clamped to [0, 1]; NaN reads as 0.
    static void SetVolume(float volume);
};

}  // namespace engine

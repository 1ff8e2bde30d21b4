#pragma once
// A clip decoded by SDL2_mixer into the output format, with its length. Pitch is played by
// resampling: each pitch used (in steps of 1%) gets its own resampled copy of the samples,
// made on first use (a negative pitch plays the copy backwards).
#include <map>
#include <memory>
#include <string>

#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"

namespace engine {

class SdlAudioClip : public AudioClip {
public:
    // Takes ownership of the chunk, which must be in the open device's format.
    SdlAudioClip(std::string name, Mix_Chunk* chunk);
    ~SdlAudioClip() override;

    // The samples to play at a pitch; nullptr for pitch 0 (nothing moves, nothing sounds).
    Mix_Chunk* ChunkFor(float pitch) const;
    Mix_Chunk* chunk() const { return chunk_; }

    // Seconds of audio in a chunk of the open device's format (0 when no device is open).
    static float LengthOf(const Mix_Chunk& chunk);
    // The pitch step the copies are made at: 1% (pitch 1.004 plays as 1.00).
    static int PitchKey(float pitch);
    // Copies kept per clip; the oldest is dropped beyond this.
    static constexpr std::size_t kMaxPitchCopies = 24;

    int pitchCopyCount() const { return static_cast<int>(copies_.size()); }

private:
    struct Copy {
        Mix_Chunk* chunk = nullptr;
        Uint8* samples = nullptr;
        unsigned long long made = 0;
    };
    Mix_Chunk* MakeCopy(int key) const;

    Mix_Chunk* chunk_;
    mutable std::map<int, Copy> copies_;
    mutable unsigned long long counter_ = 0;
};

}  // namespace engine

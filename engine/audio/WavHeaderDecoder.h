#pragma once
// The headless decoder.
#include "engine/audio/AudioClipDecoder.h"

namespace engine {

// Reads the RIFF/WAVE header: enough for the length of a clip, no samples.
class WavHeaderDecoder : public AudioClipDecoder {
public:
    std::vector<std::string> Extensions() const override;
    std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, const std::string& name) override;
};

}  // namespace engine

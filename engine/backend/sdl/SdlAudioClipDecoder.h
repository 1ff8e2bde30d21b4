#pragma once
// Decodes clip files with SDL2_mixer (WAV, Ogg Vorbis, FLAC, MP3, as the library was built
// with) into the open device's format. Install it once the device is open.
#include "engine/audio/AudioClipDecoder.h"

namespace engine {

class SdlAudioClipDecoder : public AudioClipDecoder {
public:
    std::vector<std::string> Extensions() const override;
    std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, const std::string& name) override;
};

}  // namespace engine

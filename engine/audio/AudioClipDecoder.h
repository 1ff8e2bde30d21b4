#pragma once
// Turns a sound file into a clip. The headless decoder reads the length of WAV files; the
// SDL2_mixer back end installs one that decodes every format it plays.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

class AudioClipDecoder {
public:
    virtual ~AudioClipDecoder();
    // File extensions tried in this order, with the dot (".ogg").
    virtual std::vector<std::string> Extensions() const = 0;
    // nullptr when the file cannot be read as a clip.
    virtual std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, const std::string& name) = 0;
};

}  // namespace engine

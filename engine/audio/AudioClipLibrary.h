#pragma once
// Where clips come from: the content folder, the installed decoder and the cache of what was
// loaded (and of what was missing, so each missing name warns once). Main thread only.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipDecoder.h"
#include "engine/audio/WavHeaderDecoder.h"

namespace engine {

class AudioClipLibrary {
public:
    // See AudioClip::Load.
    static std::shared_ptr<AudioClip> Load(std::string_view name);

    // The folder holding the clips (default: the generated content folder + "/Audio", where
    // the build renders them).
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();
    // Installs a decoder (nullptr restores the headless WAV reader) and empties the cache.
    static void SetDecoder(std::shared_ptr<AudioClipDecoder> decoder);
    // Forgets every loaded and missing clip.
    static void Clear();
    // Back to the default folder and decoder with an empty cache (tests start from here).
    static void Reset();

    // A clip name is a relative path inside the folder: no "..", no absolute path, no
    // backslash, colon or control character.
    static bool IsSafeName(std::string_view name);
};

}  // namespace engine

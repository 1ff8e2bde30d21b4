/*
 * Finds clips by name through one shared state that holds the folder, the decoder and the cache.
 * Load answers from the cache first; otherwise it checks the name, tries the decoder's extensions
 * in order and stores the outcome. Changing the folder or the decoder empties the cache, since its
 * entries came from the old pair.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <map>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Library {
    // Clips are rendered by the build from the definitions in content/Audio.
    std::filesystem::path folder = std::filesystem::path(TILLFOLK_GENERATED_CONTENT_DIR) / "Audio";
    std::shared_ptr<AudioClipDecoder> decoder = std::make_shared<WavHeaderDecoder>();
    // A null entry remembers a name that was looked for and not found.
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

Library& Instance() {
    static Library library;
    return library;
}
}  // namespace

bool AudioClipLibrary::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (const char c : name)
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    // No path part may climb out or be empty.
    std::size_t start = 0;
    // "a/../b" gives the parts "a" and "..", and fails at the second. After the last part start
    // becomes size + 1, which ends the loop.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClipLibrary::Load(std::string_view name) {
    Library& lib = Instance();
    if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (!IsSafeName(name)) {
        Log::Warning("Audio clip name '{0}' is not a plain content name; it stays silent.", name);
    } else {
        bool found = false;
        for (const std::string& ext : lib.decoder->Extensions()) {
            const std::filesystem::path file = lib.folder / (std::string(name) + ext);
            std::error_code ec;
            // With the error_code a file system error does not throw here; the file just counts as
            // absent.
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            found = true;
            clip = lib.decoder->Decode(file, std::string(name));
            // A file that fails to decode does not end the search: a later extension may still
            // supply the clip.
            if (clip) break;
        }
        if (!clip && found)
            Log::Warning("Audio clip '{0}' could not be read; it stays silent.", name);
        else if (!clip)
            Log::Warning("Audio clip '{0}' was not found; it stays silent.", name);
    }
    // Failures are stored too, so a file added later stays unseen until the cache is emptied.
    lib.clips.emplace(std::string(name), clip);
    return clip;
}

void AudioClipLibrary::SetFolder(std::filesystem::path folder) {
    Library& lib = Instance();
    lib.folder = std::move(folder);
    lib.clips.clear();
}

const std::filesystem::path& AudioClipLibrary::folder() { return Instance().folder; }

void AudioClipLibrary::SetDecoder(std::shared_ptr<AudioClipDecoder> decoder) {
    Library& lib = Instance();
    lib.decoder = decoder ? std::move(decoder) : std::make_shared<WavHeaderDecoder>();
    lib.clips.clear();
}

// Clips held elsewhere live on, but the next Load of the same name decodes a new object.
void AudioClipLibrary::Clear() { Instance().clips.clear(); }

void AudioClipLibrary::Reset() {
    Library& lib = Instance();
    lib = Library{};
}

}  // namespace engine

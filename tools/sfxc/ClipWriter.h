#pragma once
// Renders a set of sound definitions into the clip folder the game reads: a single clip as
// "<name>.wav", the variations of an array as "<name>/1.wav" ... "<name>/N.wav". The folder is
// replaced whole, so a removed definition leaves no stale clip behind.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sfxc/SongDefinition.h"
#include "tools/sfxc/SoundDefinition.h"

namespace sfx {

struct RenderSummary {
    int sounds = 0;  // definitions
    int clips = 0;   // files written
    std::uintmax_t bytes = 0;
    double seconds = 0.0;  // of audio
};

class ClipWriter {
public:
    // Marks a folder as this tool's output; only such a folder is ever replaced.
    static constexpr const char* kMarker = ".sfxc-output";

    // The definitions to read for the arguments: a file as it is, a folder as every "*.sfx"
    // file in it, by name.
    static std::vector<std::filesystem::path> DefinitionFiles(
        const std::vector<std::filesystem::path>& arguments);
    // Reads every file; collects the fault of each bad one instead of stopping at the first.
    static std::vector<SoundDefinition> ReadAll(const std::vector<std::filesystem::path>& files,
                                                std::vector<std::string>& errors);
    // The songs of a music folder: "<folder>/<array>/<name>.song", each clip array a folder;
    // instruments are the sound definitions in "<folder>/Instruments". Collects the fault of
    // each bad song.
    static std::vector<SongDefinition> ReadSongs(const std::filesystem::path& musicFolder,
                                                 std::vector<std::string>& errors);
    // Writes the clips (and the songs, as "<array>/<name>.wav") into `folder`, replacing it. Throws std::runtime_error (or a
    // DefinitionError for a silent sound) and leaves the old folder as it was.
    static RenderSummary WriteAll(const std::vector<SoundDefinition>& sounds, const std::filesystem::path& folder,
                                  const std::vector<SongDefinition>& songs = {});
    // The file of one clip inside the folder.
    static std::filesystem::path ClipPath(const SoundDefinition& sound, int variant);
};

}  // namespace sfx

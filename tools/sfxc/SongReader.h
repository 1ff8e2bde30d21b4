#pragma once
// Reads a song file (see content/Audio/README.md). Instruments are sound definitions in the
// instrument folder. Every fault throws a DefinitionError naming the file, the line and why.
#include <filesystem>
#include <string_view>

#include "tools/sfxc/SongDefinition.h"

namespace sfx {

class SongReader {
public:
    static SongDefinition ReadFile(const std::filesystem::path& file, const std::filesystem::path& instrumentFolder);
    static SongDefinition Parse(std::string_view text, const std::filesystem::path& file,
                                const std::filesystem::path& instrumentFolder);
    // "A4" is 0, "C5" 3, "Bb3" -1 ("#" raises, "b" lowers); false for anything else.
    static bool NoteSemitones(std::string_view note, int& semitones);
};

}  // namespace sfx

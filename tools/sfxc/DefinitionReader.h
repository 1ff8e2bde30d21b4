#pragma once
// Reads the text form of a sound definition (see content/Audio/README.md). Every fault throws
// a DefinitionError naming the file, the line and the field.
#include <filesystem>
#include <string_view>

#include "tools/sfxc/SoundDefinition.h"

namespace sfx {

class DefinitionReader {
public:
    // The name of the clip is the file name without its extension.
    static SoundDefinition ReadFile(const std::filesystem::path& file);
    static SoundDefinition Parse(std::string_view text, const std::filesystem::path& file);

    // Clip names are plain: letters, digits and '_', so they are safe as file names.
    static bool IsPlainName(std::string_view name);
};

}  // namespace sfx

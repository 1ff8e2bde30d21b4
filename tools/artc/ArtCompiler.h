#pragma once
// content/Art/*.art in, atlases out: each atlas as a PNG with its JSON description in the
// engine's SpriteAtlas format, and a contact sheet per atlas for review.
//
//   CompiledArt art = ArtCompiler::Compile(files);        // throws ArtError on a source fault
//   ArtCompiler::Write(art, buildDir / "content/Atlases", buildDir / "art-review");
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/artc/AtlasPacker.h"

namespace artc {

struct CompiledArt {
    std::vector<PackedAtlas> atlases;  // by name
    int spriteCount() const;
};

// The files of one atlas, ready to write.
struct EncodedAtlas {
    std::string name;
    std::vector<std::uint8_t> png;
    std::string json;
    std::vector<std::uint8_t> contactSheet;
};

class ArtCompiler {
public:
    // Reads every file (in path order, whatever order they come in) and compiles them together.
    static CompiledArt Compile(std::vector<std::filesystem::path> files);
    // The same from texts in memory: (name used in errors, text) pairs, in the order given.
    static CompiledArt CompileTexts(const std::vector<std::pair<std::string, std::string>>& sources);

    // The JSON description of the atlas (SpriteAtlas format: rects and pivots from the bottom-left).
    static std::string AtlasJson(const PackedAtlas& atlas);
    static std::vector<EncodedAtlas> Encode(const CompiledArt& art);

    // Writes <atlasDir>/<Name>.png and .json and <reviewDir>/<Name>.contact.png for every atlas,
    // each file replaced whole, and removes the atlases and sheets of earlier runs that are no
    // longer made. Throws std::runtime_error naming a file that cannot be written.
    static void Write(const CompiledArt& art, const std::filesystem::path& atlasDir,
                      const std::filesystem::path& reviewDir);
};

}  // namespace artc

// sfxc: renders the sound definitions of content/Audio into the clips the game plays.
//   sfxc --out FOLDER [--songs MUSIC-FOLDER] DEFINITION-OR-FOLDER...
// A bad definition stops it with the file, line and field, and the old clips stay.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sfxc/ClipWriter.h"

int main(int argc, char** argv) {
    std::filesystem::path out;
    std::filesystem::path music;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--songs" && i + 1 < argc) {
            music = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "sfxc: unknown option %s\n", arg.c_str());
            return 2;
        } else {
            files.emplace_back(arg);
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: sfxc --out FOLDER [--songs MUSIC-FOLDER] DEFINITION-OR-FOLDER...\n");
        return 2;
    }
    std::vector<std::string> errors;
    const auto sounds = sfx::ClipWriter::ReadAll(sfx::ClipWriter::DefinitionFiles(files), errors);
    const auto songs = music.empty() ? std::vector<sfx::SongDefinition>{} : sfx::ClipWriter::ReadSongs(music, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "sfxc: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    try {
        const sfx::RenderSummary s = sfx::ClipWriter::WriteAll(sounds, out, songs);
        std::printf("sfxc: %d sounds, %d clips, %.1f s, %ju bytes\n", s.sounds, s.clips, s.seconds, s.bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxc: %s\n", e.what());
        return 1;
    }
    return 0;
}

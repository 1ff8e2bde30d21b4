// artc: compiles the game's pixel-art sources into sprite atlases.
//
//   artc --atlases DIR --review DIR [--stamp FILE] FILE.art...
//
// A fault in a source is printed as "file:line: reason" and the exit code is 1.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/artc/ArtCompiler.h"

// Gathers options and source paths in whatever order they come, then compiles the sources, writes
// the result, prints the totals and last writes the stamp if one was asked for. A bad command line
// returns 2 before any work starts; an exception from the later steps prints its text and returns
// 1.
int main(int argc, char** argv) {
    std::filesystem::path atlases, review, stamp;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that takes a value maps to the path it fills; null means the argument is an
        // unknown option or a source file.
        std::filesystem::path* target = a == "--atlases" ? &atlases : a == "--review" ? &review : a == "--stamp" ? &stamp : nullptr;
        if (target) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "artc: %s needs a folder or file\n", a.c_str());
                return 2;
            }
            *target = argv[++i];
        } else if (a.starts_with("--")) {
            std::fprintf(stderr, "artc: unknown option '%s'\n", a.c_str());
            return 2;
        } else {
            files.emplace_back(a);
        }
    }
    if (atlases.empty() || review.empty()) {
        std::fprintf(stderr, "usage: artc --atlases DIR --review DIR [--stamp FILE] FILE.art...\n");
        return 2;
    }
    try {
        const artc::CompiledArt art = artc::ArtCompiler::Compile(files);
        // Compile has finished by now, so a source fault that throws there leaves both output
        // folders untouched.
        artc::ArtCompiler::Write(art, atlases, review);
        std::printf("artc: %d sprites in %zu atlases\n", art.spriteCount(), art.atlases.size());
        if (!stamp.empty()) {
            std::ofstream out(stamp, std::ios::trunc);
            out << art.spriteCount() << " sprites\n";
            if (!out) throw std::runtime_error(stamp.string() + ": cannot be written");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

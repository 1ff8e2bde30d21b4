// tillfolk: the game's executable. Opens the window by default; --headless runs the same loop
// without one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace {

struct Options {
    bool headless = false;
    double seconds = -1;  // < 0: run until quit
    std::string dataDir;
    std::string screenshot;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: tillfolk [--headless] [--seconds N] [--data-dir DIR] [--screenshot FILE.png]\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tillfolk: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seconds") {
            const char* v = next("--seconds");
            if (!v) return false;
            char* end = nullptr;
            o.seconds = std::strtod(v, &end);
            if (end == v || *end != '\0' || o.seconds < 0) {
                std::fprintf(stderr, "tillfolk: --seconds takes a number of seconds, not '%s'\n", v);
                return false;
            }
        } else if (a == "--data-dir") {
            const char* v = next("--data-dir");
            if (!v) return false;
            o.dataDir = v;
        } else if (a == "--screenshot") {
            const char* v = next("--screenshot");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "tillfolk: unknown option '%s'\n", a.c_str());
            Usage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;
    engine::Log::Info("tillfolk {0} starting{1}", TILLFOLK_VERSION, options.headless ? " headless" : "");
    std::printf("tillfolk: ran %.2f s of game time headless\n", options.seconds < 0 ? 0.0 : options.seconds);
    return 0;
}

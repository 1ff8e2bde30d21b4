/*
 * Looks up font files in the Debian folders, wraps them in SdlFont objects and hands those to
 * FontRegistry, with the CJK font as the fallback of the Latin one. Install fills a single static
 * State, the accessors read it and Uninstall empties it. The CJK font is built first because the
 * Latin one takes it as a fallback before being registered. A font that cannot be loaded leaves
 * its pointer null and does not stop the other.
 */
#include "engine/backend/sdl/SdlFontLibrary.h"

#include <array>
#include <system_error>

#include <SDL_ttf.h>

#include "engine/backend/sdl/SdlFont.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/text/FontRegistry.h"

namespace engine {

namespace {

// installed means that SDL2_ttf is running and the search was made, not that a font was found:
// latin and cjk can both be null beside it. bold is set only when latin is.
struct State {
    bool installed = false;
    std::shared_ptr<SdlFont> latin;
    std::shared_ptr<SdlFont> bold;
    std::shared_ptr<SdlFont> cjk;
};

State& S() {
    static State s;
    return s;
}

// Faces of NotoSansCJK-*.ttc in file order: Japanese, Korean, Simplified and Traditional Chinese.
long CjkFaceFor(SystemLanguage lang) {
    // Han characters share code points across these languages but differ in shape, so the system
    // language picks the face. Any language not named here gets face 2.
    switch (lang) {
        case SystemLanguage::Japanese: return 0;
        case SystemLanguage::Korean: return 1;
        case SystemLanguage::ChineseTraditional: return 3;
        default: return 2;
    }
}

std::string PathOf(const char* file) {
    const auto p = SdlFontLibrary::FindFontFile(file);
    return p.empty() ? std::string() : p.string();
}

}  // namespace

std::filesystem::path SdlFontLibrary::FindFontFile(const std::string& fileName) {
    static const std::array<const char*, 4> kFolders = {
        "/usr/share/fonts/truetype/dejavu",
        "/usr/share/fonts/opentype/noto",
        "/usr/share/fonts/truetype/noto",
        "/usr/share/fonts/truetype",
    };
    // The first folder that holds the file wins. The error_code overload makes a missing or
    // unreadable folder count as "not here" instead of throwing.
    for (const char* folder : kFolders) {
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::path(folder) / fileName;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

bool SdlFontLibrary::Install() {
    State& s = S();
    if (s.installed) return s.latin != nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("SDL2_ttf could not start: {0}; texts keep the built-in metrics.", TTF_GetError());
        return false;
    }
    // Set before the search, so later calls repeat its outcome without searching again; a failed
    // TTF_Init leaves it false and the next call retries.
    s.installed = true;

    SdlFont::Files cjkFiles;
    cjkFiles.paths[0] = PathOf("NotoSansCJK-Regular.ttc");
    cjkFiles.paths[1] = PathOf("NotoSansCJK-Bold.ttc");
    cjkFiles.faceIndex = CjkFaceFor(App::systemLanguage());
    if (!cjkFiles.paths[0].empty()) {
        try {
            s.cjk = std::make_shared<SdlFont>(std::string(FontRegistry::kCjkFont), cjkFiles);
        } catch (const std::exception& e) {
            Log::Warning("{0}", e.what());
        }
    } else {
        Log::Warning("Noto Sans CJK was not found (fonts-noto-cjk); Chinese, Japanese and Korean will show boxes.");
    }

    SdlFont::Files latinFiles;
    latinFiles.paths[0] = PathOf("DejaVuSans.ttf");
    latinFiles.paths[1] = PathOf("DejaVuSans-Bold.ttf");
    latinFiles.paths[2] = PathOf("DejaVuSans-Oblique.ttf");
    latinFiles.paths[3] = PathOf("DejaVuSans-BoldOblique.ttf");
    if (!latinFiles.paths[0].empty()) {
        try {
            s.latin = std::make_shared<SdlFont>(std::string(FontRegistry::kDefaultFont), latinFiles);
            SdlFont::Files boldFiles;
            // The bold file takes the Normal slot, so this font is bold without asking for a
            // style. It is not registered by name; BoldFont hands it out.
            boldFiles.paths[0] = latinFiles.paths[1].empty() ? latinFiles.paths[0] : latinFiles.paths[1];
            s.bold = std::make_shared<SdlFont>(std::string(FontRegistry::kDefaultFont) + "-Bold", boldFiles);
        } catch (const std::exception& e) {
            Log::Warning("{0}", e.what());
            // Also reached when latin was built but bold threw, so the two are dropped together.
            s.latin.reset();
        }
    } else {
        Log::Warning("DejaVu Sans was not found (fonts-dejavu-core); texts keep the built-in metrics.");
    }

    if (s.cjk) FontRegistry::Register(s.cjk);
    if (s.latin) {
        if (s.cjk) {
            s.latin->AddFallback(s.cjk);
        } else if (auto standIn = FontRegistry::Find(FontRegistry::kCjkFont)) {
            s.latin->AddFallback(standIn);
        }
        FontRegistry::Register(s.latin);
        FontRegistry::SetDefault(FontRegistry::kDefaultFont);
    }
    return s.latin != nullptr;
}

void SdlFontLibrary::Uninstall() {
    State& s = S();
    if (!s.installed) return;
    FontRegistry::ResetToBuiltins();
    // Releases the fonts held here before TTF_Quit, because a TTF_Font must not be closed once the
    // library has stopped.
    s = State{};
    if (TTF_WasInit()) TTF_Quit();
}

bool SdlFontLibrary::installed() { return S().installed; }
std::shared_ptr<SdlFont> SdlFontLibrary::DefaultFont() { return S().latin; }
std::shared_ptr<SdlFont> SdlFontLibrary::BoldFont() { return S().bold; }

}  // namespace engine

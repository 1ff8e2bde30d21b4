#include "game/interface/GameFonts.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/text/BuiltinFont.h"
#include "engine/text/FontRegistry.h"

std::vector<GameFonts::FontFile> GameFonts::Files() {
    return {
        {kPixelFont, "/usr/share/fonts/opentype/unifont/unifont.otf", {}},
        {kReadableFont, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        {kCjkFont, "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
         "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
    };
}

namespace {

// Stand-ins with the real faces' coverage: Unifont everything, DejaVu all but the CJK scripts,
// Noto only those.
std::shared_ptr<engine::Font> StandIn(std::string_view name) {
    const std::string n(name);
    const auto& cjk = engine::BuiltinFont::CjkRanges();
    if (name == GameFonts::kPixelFont) return std::make_shared<engine::BuiltinFont>(n);
    if (name == GameFonts::kCjkFont) return std::make_shared<engine::BuiltinFont>(n, cjk);
    return std::make_shared<engine::BuiltinFont>(n, cjk, engine::BuiltinFont::Coverage::AllBut);
}

}  // namespace

void GameFonts::Register(const Loader& loader) {
    // Slots follow the order of Files(): 0 pixel, 1 readable, 2 CJK. The fallback links below rely
    // on these indexes, so a change to Files() must be matched here.
    std::shared_ptr<engine::Font> fonts[3];
    const std::vector<FontFile> files = Files();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FontFile& f = files[i];
        if (loader) {
            fonts[i] = loader(f);
            if (!fonts[i]) engine::Log::Error("GameFonts: cannot load the font {0} ({1})", f.name, f.regular.string());
        }
        if (!fonts[i]) fonts[i] = StandIn(f.name);
    }
    fonts[0]->AddFallback(fonts[2]);
    fonts[1]->AddFallback(fonts[2]);
    engine::FontRegistry::Register(fonts[2]);
    engine::FontRegistry::Register(fonts[0]);
    engine::FontRegistry::Register(fonts[1]);
}

void GameFonts::EnsureRegistered() {
    std::shared_ptr<engine::Font> cjk = engine::FontRegistry::Find(kCjkFont);
    if (!cjk) {
        cjk = StandIn(kCjkFont);
        engine::FontRegistry::Register(cjk);
    }
    for (std::string_view name : {kPixelFont, kReadableFont}) {
        // A face that is already registered is skipped whole, so its fallbacks are not touched
        // either.
        if (engine::FontRegistry::Find(name)) continue;
        std::shared_ptr<engine::Font> font = StandIn(name);
        font->AddFallback(cjk);
        engine::FontRegistry::Register(font);
    }
}

std::vector<std::shared_ptr<engine::Font>> GameFonts::StyleFonts() {
    return {engine::FontRegistry::Get(kPixelFont), engine::FontRegistry::Get(kReadableFont)};
}

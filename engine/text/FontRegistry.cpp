#include "engine/text/FontRegistry.h"

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/text/BuiltinFont.h"

namespace engine {

namespace {
struct Registry {
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    std::shared_ptr<Font> defaultFont;
    std::set<std::string, std::less<>> warned;
};

void FillBuiltins(Registry& r) {
    r.fonts.clear();
    r.warned.clear();
    auto cjk = std::make_shared<BuiltinFont>(std::string(FontRegistry::kCjkFont), BuiltinFont::CjkRanges());
    // Both fonts share one range list with opposite modes: U+4E00 is refused by the Latin font and
    // answered by its fallback, while 'A' stays Latin.
    auto latin = std::make_shared<BuiltinFont>(std::string(FontRegistry::kDefaultFont),
                                               BuiltinFont::CjkRanges(), BuiltinFont::Coverage::AllBut);
    latin->AddFallback(cjk);
    r.fonts[cjk->name()] = cjk;
    r.fonts[latin->name()] = latin;
    r.defaultFont = latin;
}

Registry& Instance() {
    static Registry r = [] {
        Registry fresh;
        FillBuiltins(fresh);
        return fresh;
    }();
    return r;
}
}  // namespace

void FontRegistry::Register(std::shared_ptr<Font> font) {
    if (!font) return;
    Registry& r = Instance();
    auto& slot = r.fonts[font->name()];
    // Compared before the slot is overwritten, so replacing the default font by name also moves
    // the default to the new one.
    if (slot && slot == r.defaultFont) r.defaultFont = font;
    slot = std::move(font);
}

std::shared_ptr<Font> FontRegistry::Find(std::string_view name) {
    Registry& r = Instance();
    auto it = r.fonts.find(name);
    return it == r.fonts.end() ? nullptr : it->second;
}

std::shared_ptr<Font> FontRegistry::Get(std::string_view name) {
    if (auto f = Find(name)) return f;
    Registry& r = Instance();
    // emplace reports true only for a name not yet in the set.
    if (r.warned.emplace(name).second)
        Log::Warning("Font '{0}' is not registered; using '{1}'.", name, r.defaultFont->name());
    return r.defaultFont;
}

std::shared_ptr<Font> FontRegistry::Default() { return Instance().defaultFont; }

bool FontRegistry::SetDefault(std::string_view name) {
    auto f = Find(name);
    if (!f) return false;
    Instance().defaultFont = std::move(f);
    return true;
}

void FontRegistry::ResetToBuiltins() { FillBuiltins(Instance()); }

}  // namespace engine

#pragma once
// Fonts by name. Starts with the headless stand-ins: "DejaVuSans" (everything but the CJK
// scripts) falling back to "NotoSansCJK"; the SDL2_ttf back end registers the real faces
// under the same names before the scene is built. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/Font.h"

namespace engine {

class FontRegistry {
public:
    static constexpr std::string_view kDefaultFont = "DejaVuSans";
    static constexpr std::string_view kCjkFont = "NotoSansCJK";

    // Adds the font, replacing one of the same name (texts already holding the old one keep it).
    static void Register(std::shared_ptr<Font> font);
    // nullptr when no font has that name.
    static std::shared_ptr<Font> Find(std::string_view name);
    // The named font; an unknown name warns once per name and gives the default font.
    static std::shared_ptr<Font> Get(std::string_view name);
    // The font a new text starts with.
    static std::shared_ptr<Font> Default();
    // Makes a registered font the default; false (and no change) when the name is unknown.
    static bool SetDefault(std::string_view name);
    // Back to the two headless stand-ins, the Latin one as default (tests start from here).
    static void ResetToBuiltins();
};

}  // namespace engine

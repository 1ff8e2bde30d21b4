#pragma once
// Installs the real fonts: DejaVu Sans (Latin, Greek, Cyrillic) as the default font, falling
// back to Noto Sans CJK for Chinese, Japanese and Korean, both from the Debian font packages.
// Call Install before the scene is built; texts made earlier keep the headless stand-ins.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SdlFont;

class SdlFontLibrary {
public:
    // Starts SDL2_ttf and registers the faces it finds under the names the text module uses.
    // A face that is missing is logged and its headless stand-in stays. Returns whether the
    // default font is a real one. Safe to call again.
    static bool Install();
    // Puts the headless stand-ins back and stops SDL2_ttf (texts still holding a real font
    // keep it, as metrics, but it no longer draws).
    static void Uninstall();
    static bool installed();

    // The real default font, or nullptr when it is not installed (placeholder art uses it).
    static std::shared_ptr<SdlFont> DefaultFont();
    static std::shared_ptr<SdlFont> BoldFont();

    // Where the Debian packages put the faces.
    static std::filesystem::path FindFontFile(const std::string& fileName);
};

}  // namespace engine

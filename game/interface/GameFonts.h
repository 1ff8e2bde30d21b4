#pragma once
// The game's font files and their names in the engine's font registry:
//   pixel style    "Unifont"     GNU Unifont (Debian fonts-unifont): every script the game's
//                                 languages need, Chinese, Japanese and Korean included;
//   readable style "DejaVuSans"  (fonts-dejavu-core) falling back to "NotoSansCJK"
//                                 (fonts-noto-cjk) for Chinese, Japanese and Korean.
// The window back end turns the files into fonts through a loader; without one (headless,
// tests) the names are held by the engine's metric stand-ins.
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Font;
}

class GameFonts {
public:
    static constexpr std::string_view kPixelFont = "Unifont";
    static constexpr std::string_view kReadableFont = "DejaVuSans";
    static constexpr std::string_view kCjkFont = "NotoSansCJK";

    struct FontFile {
        std::string_view name;
        std::filesystem::path regular;
        std::filesystem::path bold;  // empty: the face has no bold cut
    };
    // The three faces with their Debian paths.
    static std::vector<FontFile> Files();

    // Makes a font from its files; nullptr when it cannot (the name then keeps its stand-in).
    using Loader = std::function<std::shared_ptr<engine::Font>(const FontFile&)>;
    // Registers the three names with engine::FontRegistry (readable style falling back to the
    // CJK face). Without a loader, or where the loader fails, metric stand-ins hold the names.
    // Call before the scene is built.
    static void Register(const Loader& loader = {});

    // Registers stand-ins for those of the three names nobody registered yet (fonts a back
    // end registered stay as they are).
    static void EnsureRegistered();

    // The fonts of the two styles in FontStyleQel order (FontManager::availableFonts).
    static std::vector<std::shared_ptr<engine::Font>> StyleFonts();
};

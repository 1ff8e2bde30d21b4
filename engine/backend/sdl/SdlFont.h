#pragma once
// A font face read through SDL2_ttf. It gives the text layout real metrics (measured once per
// glyph at a large size and kept in em units) and renders glyph images at the pixel sizes the
// drawing asks for. Styles without a file of their own are emboldened or slanted by SDL2_ttf.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/text/Font.h"

namespace engine {

class SdlFont : public Font {
public:
    // One file per style (Normal, Bold, Italic, BoldAndItalic); an empty path uses the Normal
    // file with a synthetic style. `faceIndex` picks a face of a collection (.ttc).
    struct Files {
        std::array<std::string, 4> paths;
        long faceIndex = 0;
    };

    // Throws std::runtime_error naming the file when the Normal face cannot be opened.
    // SDL2_ttf must be initialised.
    SdlFont(std::string name, Files files);
    ~SdlFont() override;

    // The glyph drawn in white with coverage in alpha, at a pixel size (an em of that many
    // pixels); nullptr when the face has no such glyph. The caller frees the surface.
    SDL_Surface* RenderGlyph(char32_t ch, FontStyle style, int pixelSize) const;
    // A short run of text the same way (placeholder initials); nullptr when it cannot.
    SDL_Surface* RenderText(const std::string& utf8, FontStyle style, int pixelSize) const;

    // The family name SDL2_ttf reports for the face (for logs and tests).
    std::string familyName() const;

    // The em size glyph metrics are measured at.
    static constexpr int kMetricSize = 128;
    // Render sizes kept open at once; the least recently made is closed beyond this.
    static constexpr std::size_t kMaxOpenSizes = 24;

protected:
    std::optional<GlyphMetrics> LoadGlyph(char32_t ch, FontStyle style) const override;
    FaceMetrics LoadFaceMetrics() const override;

private:
    TTF_Font* Open(FontStyle style, int pixelSize) const;

    Files files_;
    // (style, pixel size) -> open face; the metric faces live here too.
    mutable std::map<std::pair<int, int>, TTF_Font*> open_;
    mutable std::map<std::pair<int, int>, std::uint64_t> opened_;  // when each was opened
    mutable std::uint64_t openCounter_ = 0;
};

}  // namespace engine

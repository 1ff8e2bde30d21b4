#pragma once
// A font asset: metrics for layout, glyphs loaded on first use, and a fallback chain for the
// characters it lacks. The headless build uses BuiltinFont; the SDL2_ttf back end derives its
// own font from this class, so layout never knows which one it measures with.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Style bits of the plain text component and of a font request.
enum class FontStyle : std::uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One glyph at size 1 (an em): advance and box relative to the pen on the baseline, y up.
struct GlyphMetrics {
    float advance = 0.0f;
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;
};

// Vertical metrics of the face at size 1. lineHeight includes the gap between lines.
struct FaceMetrics {
    float ascent = 0.8f;
    float descent = 0.2f;  // below the baseline, positive
    float lineHeight = 1.2f;
    float capHeight = 0.7f;
};

class Font {
public:
    explicit Font(std::string name);
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    // Whether this font itself has a glyph for the character (its fallbacks are not asked).
    bool HasCharacter(char32_t ch) const;
    // The first font of this one and its fallbacks (depth first, each font once) that has
    // the character; nullptr when none has it.
    const Font* FontFor(char32_t ch) const;

    // Advance of a character at a size, in the units of the size, from the first font of the
    // chain that has it; a character no font has advances like the missing-glyph box.
    float Advance(char32_t ch, float size, FontStyle style = FontStyle::Normal) const;
    // This font's glyph, loaded on first use; nullptr when it has none.
    const GlyphMetrics* Glyph(char32_t ch, FontStyle style = FontStyle::Normal) const;
    // The box drawn for a character that no font of the chain has.
    const GlyphMetrics& MissingGlyph() const;
    // Loads the glyphs of a text ahead of use (the answer is the same either way).
    void RequestCharacters(std::string_view utf8, FontStyle style = FontStyle::Normal) const;
    std::size_t loadedGlyphCount() const { return glyphs_.size(); }

    float LineHeight(float size) const { return Face().lineHeight * size; }
    float Ascent(float size) const { return Face().ascent * size; }
    float Descent(float size) const { return Face().descent * size; }
    float CapHeight(float size) const { return Face().capHeight * size; }
    const FaceMetrics& Face() const;

    const std::vector<std::shared_ptr<Font>>& fallbacks() const { return fallbacks_; }
    void SetFallbacks(std::vector<std::shared_ptr<Font>> fonts) { fallbacks_ = std::move(fonts); }
    void AddFallback(std::shared_ptr<Font> font);

protected:
    // The glyph of a character at size 1, or nothing when the face lacks it. Called once per
    // character and style; the answer is kept.
    virtual std::optional<GlyphMetrics> LoadGlyph(char32_t ch, FontStyle style) const = 0;
    virtual FaceMetrics LoadFaceMetrics() const = 0;

private:
    std::string name_;
    std::vector<std::shared_ptr<Font>> fallbacks_;
    mutable std::unordered_map<std::uint64_t, std::optional<GlyphMetrics>> glyphs_;
    mutable std::optional<FaceMetrics> face_;
    mutable std::optional<GlyphMetrics> missing_;
};

}  // namespace engine

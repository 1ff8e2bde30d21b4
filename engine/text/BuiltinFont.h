#pragma once
// The headless font: the same metrics on every machine, so layout tests hold anywhere.
// Every character advances 0.6 x size per 16-bit unit, a line is 1.2 x size high, and bold
// changes nothing.
#include <vector>

#include "engine/text/Font.h"

namespace engine {

struct CharRange {
    char32_t first = 0;
    char32_t last = 0;  // inclusive
};

class BuiltinFont : public Font {
public:
    static constexpr float kAdvance = 0.6f;
    static constexpr float kLineHeight = 1.2f;
    static constexpr float kAscent = 0.8f;
    static constexpr float kDescent = 0.2f;
    static constexpr float kCapHeight = 0.7f;

    // Only: exactly the listed characters (no ranges: every character). AllBut: every
    // character outside the ranges.
    enum class Coverage { Only, AllBut };
    explicit BuiltinFont(std::string name, std::vector<CharRange> ranges = {},
                         Coverage mode = Coverage::Only);

    // The ranges of the Chinese, Japanese and Korean scripts (the CJK stand-in covers them,
    // the Latin stand-in leaves them to its fallback).
    static const std::vector<CharRange>& CjkRanges();

protected:
    std::optional<GlyphMetrics> LoadGlyph(char32_t ch, FontStyle style) const override;
    FaceMetrics LoadFaceMetrics() const override;

private:
    bool Covers(char32_t ch) const;
    std::vector<CharRange> ranges_;
    Coverage mode_;
};

}  // namespace engine

#include "engine/text/BuiltinFont.h"

#include "engine/text/Utf8.h"

namespace engine {

BuiltinFont::BuiltinFont(std::string name, std::vector<CharRange> ranges, Coverage mode)
    : Font(std::move(name)), ranges_(std::move(ranges)), mode_(mode) {}

const std::vector<CharRange>& BuiltinFont::CjkRanges() {
    static const std::vector<CharRange> ranges = {
        {0x1100, 0x11FF},   // Hangul Jamo
        {0x2E80, 0x2FDF},   // CJK radicals
        {0x3000, 0x30FF},   // CJK punctuation, Hiragana, Katakana
        {0x3100, 0x31FF},   // Bopomofo, Hangul compatibility Jamo, Katakana extensions
        {0x3200, 0x4DBF},   // enclosed CJK, compatibility, extension A
        {0x4E00, 0x9FFF},   // CJK unified ideographs
        {0xAC00, 0xD7AF},   // Hangul syllables
        {0xF900, 0xFAFF},   // CJK compatibility ideographs
        {0xFF00, 0xFFEF},   // half- and full-width forms
        {0x20000, 0x2FA1F}  // supplementary ideographs
    };
    return ranges;
}

bool BuiltinFont::Covers(char32_t ch) const {
    bool inRanges = false;
    for (const CharRange& r : ranges_)
        if (ch >= r.first && ch <= r.last) inRanges = true;
    if (mode_ == Coverage::AllBut) return !inRanges;
    return ranges_.empty() || inRanges;
}

std::optional<GlyphMetrics> BuiltinFont::LoadGlyph(char32_t ch, FontStyle) const {
    if (!Covers(ch)) return std::nullopt;
    const float advance = kAdvance * static_cast<float>(Utf16Units(ch));
    return GlyphMetrics{advance, 0.0f, advance, -kDescent, kAscent};
}

FaceMetrics BuiltinFont::LoadFaceMetrics() const { return {kAscent, kDescent, kLineHeight, kCapHeight}; }

}  // namespace engine

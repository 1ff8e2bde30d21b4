/*
 * Answers layout's questions about characters by searching a font and its fallbacks, loading each
 * glyph through the derived class the first time it is asked for. The glyph, face and missing-box
 * caches are mutable, so even const calls can write to them. Advance and RequestCharacters first
 * pick a font with FontFor, then read the glyph from that font's own cache.
 */
#include "engine/text/Font.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace engine {

namespace {
std::uint64_t GlyphKey(char32_t ch, FontStyle style) {
    // The style takes the low 8 bits, so keys cannot collide: 'A' (0x41) in Bold gives 0x4101.
    return (static_cast<std::uint64_t>(ch) << 8) | static_cast<std::uint64_t>(style);
}
}  // namespace

Font::Font(std::string name) : name_(std::move(name)) {}
Font::~Font() = default;

const GlyphMetrics* Font::Glyph(char32_t ch, FontStyle style) const {
    const auto key = GlyphKey(ch, style);
    auto it = glyphs_.find(key);
    // An empty result is stored too, so a lacking character is not loaded again. Map nodes stay
    // put on a rehash, so returned pointers remain valid as more glyphs load.
    if (it == glyphs_.end()) it = glyphs_.emplace(key, LoadGlyph(ch, style)).first;
    return it->second ? &*it->second : nullptr;
}

bool Font::HasCharacter(char32_t ch) const { return Glyph(ch) != nullptr; }

const Font* Font::FontFor(char32_t ch) const {
    // Depth first through the chain; a font met twice (a cycle, or shared fallbacks) is
    // asked once.
    const Font* stack[32];
    const Font* seen[64];
    int top = 0, seenCount = 0, visits = 0;
    stack[top++] = this;
    while (top > 0 && visits++ < 256) {
        const Font* f = stack[--top];
        if (std::find(seen, seen + seenCount, f) != seen + seenCount) continue;
        if (seenCount < 64) seen[seenCount++] = f;
        if (f->HasCharacter(ch)) return f;
        // Pushed in reverse so the first fallback is popped first: with fallbacks B, C, the fonts
        // under B are searched before C.
        for (auto it = f->fallbacks_.rbegin(); it != f->fallbacks_.rend(); ++it)
            if (*it && top < 32) stack[top++] = it->get();
    }
    return nullptr;
}

const GlyphMetrics& Font::MissingGlyph() const {
    if (!missing_) {
        // The usual white box, else a question mark, else a plain half-em box.
        if (const GlyphMetrics* box = Glyph(0x25A1))
            missing_ = *box;
        else if (const GlyphMetrics* q = Glyph(U'?'))
            missing_ = *q;
        else
            missing_ = GlyphMetrics{0.5f, 0.05f, 0.45f, 0.0f, Face().capHeight};
    }
    return *missing_;
}

float Font::Advance(char32_t ch, float size, FontStyle style) const {
    const Font* f = FontFor(ch);
    if (!f) return MissingGlyph().advance * size;
    const GlyphMetrics* g = f->Glyph(ch, style);
    return (g ? g->advance : 0.0f) * size;
}

void Font::RequestCharacters(std::string_view utf8, FontStyle style) const {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t ch = DecodeUtf8(utf8, pos);
        if (const Font* f = FontFor(ch)) f->Glyph(ch, style);
    }
}

const FaceMetrics& Font::Face() const {
    if (!face_) face_ = LoadFaceMetrics();
    return *face_;
}

void Font::AddFallback(std::shared_ptr<Font> font) {
    // Registering a font twice must not search its fallback twice.
    if (!font || font.get() == this) return;
    for (const auto& f : fallbacks_)
        if (f == font) return;
    fallbacks_.push_back(std::move(font));
}

}  // namespace engine

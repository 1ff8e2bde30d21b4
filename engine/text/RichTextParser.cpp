/*
 * Walks the source once from left to right and emits one element per character, sprite or line
 * break, each stamped with the style in force. State holds the open tags: stacks for size and
 * colour, counters for bold and strike-through. ApplyTag updates it or appends an element, Restyle
 * then derives the current style from it, and Parse copies that style into the elements that
 * follow. A refused tag leaves all of this unchanged, so its opening bracket can be read again as
 * plain text.
 */
#include "engine/text/RichTextParser.h"

#include <charconv>
#include <cmath>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

// A tag longer than this is text: keeps a stray '<' in a long text from costing a scan to the end.
constexpr std::size_t kMaxTagLength = 128;

// ASCII only and independent of the locale; the bytes of multi-byte UTF-8 characters pass through
// unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// A tag value, with one pair of double quotes around it taken off.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseSize(std::string_view v, float& out) {
    if (v.empty()) return false;
    float value = 0.0f;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole value has to be a number: "12px" stops at the 'p' and is refused. from_chars also
    // reads "inf" and "nan", which the finite check turns away.
    if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
    if (!std::isfinite(value) || value < 0.0f) return false;
    out = value;
    return true;
}

bool ParseIndex(std::string_view v, int& out) {
    // Nine digits reach at most 999999999, which fits an int, so the conversion below cannot
    // overflow. A sign is refused too.
    if (v.empty() || v.size() > 9) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    std::from_chars(v.data(), v.data() + v.size(), out);
    return true;
}

struct NamedColorEntry {
    std::string_view name;
    Color32 color;
};
constexpr NamedColorEntry kNamedColors[] = {
    {"black", {0, 0, 0, 255}},       {"blue", {0, 0, 255, 255}},      {"green", {0, 255, 0, 255}},
    {"orange", {255, 128, 0, 255}},  {"purple", {160, 32, 240, 255}}, {"red", {255, 0, 0, 255}},
    {"white", {255, 255, 255, 255}}, {"yellow", {255, 255, 0, 255}},
};

// Size and colour are stacks because a closing tag returns to the enclosing value: blue opened and
// closed inside red leaves red. Bold and strike-through carry no value, so a depth is enough.
struct State {
    std::vector<float> sizes;
    std::vector<Color32> colors;
    int bold = 0;
    int strike = 0;
};

// Applies the tag whose text (between the brackets) is `tag`; false when it is not one of ours.
bool ApplyTag(std::string_view tag, State& st, ParsedText& out, TextElement& style, int sourceIndex) {
    if (EqualsNoCase(tag, "b")) return ++st.bold, true;
    // Held at zero, so a stray closing tag does not cancel a later opening one. Like the other
    // closing tags it is still consumed, not shown.
    if (EqualsNoCase(tag, "/b")) return st.bold = st.bold > 0 ? st.bold - 1 : 0, true;
    if (EqualsNoCase(tag, "s")) return ++st.strike, true;
    if (EqualsNoCase(tag, "/s")) return st.strike = st.strike > 0 ? st.strike - 1 : 0, true;
    if (EqualsNoCase(tag, "/size")) {
        if (!st.sizes.empty()) st.sizes.pop_back();
        return true;
    }
    if (EqualsNoCase(tag, "/color")) {
        if (!st.colors.empty()) st.colors.pop_back();
        return true;
    }
    if (EqualsNoCase(tag, "br")) {
        // The break carries the current style as well, because its size gives a following empty
        // line its height.
        TextElement e = style;
        e.kind = TextElementKind::LineBreak;
        e.character = U'\n';
        e.sourceIndex = sourceIndex;
        out.elements.push_back(e);
        return true;
    }
    if (StartsWithNoCase(tag, "size=")) {
        float size = 0.0f;
        // Checked before the push, so a refused value leaves the stack alone. Zero is accepted and
        // makes the characters invisible.
        if (!ParseSize(Unquote(tag.substr(5)), size)) return false;
        st.sizes.push_back(size);
        return true;
    }
    if (StartsWithNoCase(tag, "color=")) {
        const std::string_view v = Unquote(tag.substr(6));
        Color32 c;
        if (!(v.starts_with('#') ? RichTextParser::HexColor(v, c) : RichTextParser::NamedColor(v, c)))
            return false;
        st.colors.push_back(c);
        return true;
    }
    if (StartsWithNoCase(tag, "sprite=")) {
        int index = 0;
        if (!ParseIndex(Unquote(tag.substr(7)), index)) return false;
        out.sprites.push_back({index, {}});
    } else if (StartsWithNoCase(tag, "sprite ")) {
        std::string_view rest = tag.substr(7);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (!StartsWithNoCase(rest, "name=")) return false;
        const std::string_view name = Unquote(rest.substr(5));
        if (name.empty()) return false;
        out.sprites.push_back({-1, std::string(name)});
    } else {
        return false;
    }
    TextElement e = style;
    e.kind = TextElementKind::Sprite;
    e.character = RichTextParser::kSpriteCharacter;
    // Both branches above have just appended their reference, so the last index is this sprite's.
    e.sprite = static_cast<int>(out.sprites.size()) - 1;
    e.sourceIndex = sourceIndex;
    out.elements.push_back(e);
    return true;
}

void Restyle(const State& st, TextElement& style) {
    // The style is derived from the whole state each time, so closing a tag needs no undo step.
    // With no size open it is -1, which the layout reads as the text's own size.
    style.size = st.sizes.empty() ? -1.0f : st.sizes.back();
    style.hasColor = !st.colors.empty();
    style.color = style.hasColor ? st.colors.back() : Color32{};
    style.bold = st.bold > 0;
    style.strikethrough = st.strike > 0;
}

}  // namespace

bool RichTextParser::NamedColor(std::string_view name, Color32& out) {
    for (const auto& entry : kNamedColors)
        if (EqualsNoCase(entry.name, name)) return out = entry.color, true;
    return false;
}

bool RichTextParser::HexColor(std::string_view text, Color32& out) {
    // Seven characters are '#' and three channels, nine add alpha, which otherwise stays 255. The
    // fixed lengths also keep the pair reads below in range: "#FF8000" gives 255, 128, 0, 255.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Written only after every digit has been read, so a failed parse leaves out untouched.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

void RichTextParser::Parse(std::string_view text, bool richText, ParsedText& out) {
    out.Clear();
    State st;
    TextElement style;
    for (std::size_t pos = 0; pos < text.size();) {
        const int sourceIndex = static_cast<int>(pos);
        if (richText && text[pos] == '<') {
            // The extra two are the brackets, so the content may be up to 128 bytes. The scan also
            // stops at a second opening bracket, which then gets its own chance to start a tag.
            const std::size_t limit = std::min(text.size(), pos + kMaxTagLength + 2);
            std::size_t close = pos + 1;
            while (close < limit && text[close] != '>' && text[close] != '<') ++close;
            if (close < limit && text[close] == '>' &&
                ApplyTag(text.substr(pos + 1, close - pos - 1), st, out, style, sourceIndex)) {
                Restyle(st, style);
                pos = close + 1;
                continue;
            }
            // Not a tag of ours: the '<' is text, and whatever follows is read afresh.
        }
        // DecodeUtf8 moves pos past the character, which is why the loop has no step of its own.
        // sourceIndex was taken before that and so marks the character's first byte.
        const char32_t ch = DecodeUtf8(text, pos);
        if (ch == U'\r') continue;  // dropped, so "\r\n" breaks the line once
        TextElement e = style;
        e.kind = ch == U'\n' ? TextElementKind::LineBreak : TextElementKind::Character;
        e.character = ch;
        e.sourceIndex = sourceIndex;
        out.elements.push_back(e);
    }
}

ParsedText RichTextParser::Parse(std::string_view text, bool richText) {
    ParsedText out;
    Parse(text, richText, out);
    return out;
}

}  // namespace engine

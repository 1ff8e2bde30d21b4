/*
 * Text helpers that read string views and return new strings, lists or counts, keeping no state
 * between calls. Trimming and case changes go byte by byte, which suits UTF-8: bytes of multi-byte
 * characters are all 0x80 or above, so they never equal an ASCII letter or space. The UTF-16 count
 * is the one place that decodes whole characters.
 */
#include "engine/core/Strings.h"

#include <climits>
#include <cstdint>
#include <locale>
#include <regex>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

std::string RegexReplaceIgnoreCase(std::string_view input, std::string_view pattern, std::string_view replacement) {
    std::regex re;
    re.imbue(std::locale::classic());  // case folding from the classic locale: ASCII only
    // The pattern is compiled here with the locale already in place; imbuing afterwards would
    // discard the compiled expression.
    re.assign(pattern.begin(), pattern.end(), std::regex::ECMAScript | std::regex::icase);
    std::string out;
    std::regex_replace(std::back_inserter(out), input.begin(), input.end(), re, std::string(replacement));
    return out;
}

int Utf16Length(std::string_view utf8) {
    std::int64_t units = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07u;
        }
        // Stray continuation bytes and leads such as C0 or F5 leave len at 0. The length test
        // comes first so that the loop never reads past the end.
        bool valid = len != 0 && i + len <= n;
        for (std::size_t k = 1; valid && k < len; ++k) {
            if ((p[i + k] & 0xC0u) != 0x80u) valid = false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, which is one
            // unit; F0 9F 98 80 gives 0x1F600, which is two.
            cp = (cp << 6) | (p[i + k] & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (valid && len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (valid && len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) valid = false;
        if (!valid) {
            units += 1;
            // Advances a single byte, so a valid character right after a broken lead is still
            // found; a cut-off E2 82 counts as 2.
            i += 1;
            continue;
        }
        units += len == 4 ? 2 : 1;
        i += len;
    }
    if (units > INT_MAX) throw std::length_error("Utf16Length: the text is too long");
    return static_cast<int>(units);
}

std::string ColorToHex(const Color& c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(8, '0');
    const float channels[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) {
        const float v = Mathf::Clamp01(channels[i]) * 255.0f;
        // 0.25 gives 63.75, cut to 63, written as "3F". The self-comparison fails only for NaN,
        // whose conversion to an integer would be undefined.
        const unsigned byte = v == v ? static_cast<unsigned>(v) : 0u;  // truncates; NaN reads 0
        out[static_cast<std::size_t>(i * 2)] = kDigits[byte >> 4];
        out[static_cast<std::size_t>(i * 2 + 1)] = kDigits[byte & 15u];
    }
    return out;
}

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsSpaceAscii(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

std::string ToLowerInvariant(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

std::string FirstCharToUpperInvariant(std::string_view s) {
    std::string out(s);
    if (!out.empty()) out[0] = UpperAscii(out[0]);
    return out;
}

std::vector<std::string> Split(std::string_view s, char separator) {
    // The view points at the local parameter, which is fine because the parts returned are copies.
    return Split(s, std::string_view(&separator, 1));
}

std::vector<std::string> Split(std::string_view s, std::string_view separator) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, at - start));
        // May land exactly at the end of the text, where substr still works and yields a last
        // empty part: "a," gives "a" and "".
        start = at + separator.size();
    }
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    // An empty text would match at every position without moving start, and the loop would never
    // end.
    if (from.empty()) throw std::invalid_argument("Replace: the text to replace is empty");
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        out.append(to);
        // Continues in the source after the match, so inserted text is not searched again: "aaa"
        // with "aa" to "b" gives "ba".
        start = at + from.size();
    }
    out.append(s.substr(start));
    return out;
}

std::string Trim(std::string_view s) {
    // For a text of white space only, b reaches e and the result is empty.
    std::size_t b = 0, e = s.size();
    while (b < e && IsSpaceAscii(s[b])) ++b;
    while (e > b && IsSpaceAscii(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace engine

#pragma once
// Text helpers with fixed, culture-independent behaviour. Texts are UTF-8; case changes touch
// ASCII letters only, so the result never depends on the machine's locale.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Replaces every match of `pattern` (ECMAScript syntax, ASCII letters matched in either case)
// with `replacement` ("$&" and "$1".. refer to the match). A bad pattern throws std::regex_error.
std::string RegexReplaceIgnoreCase(std::string_view input, std::string_view pattern, std::string_view replacement);

// Length of the text in UTF-16 code units: 1 per character, 2 beyond U+FFFF. A byte that does
// not start a valid UTF-8 sequence counts as 1 (a replacement character).
int Utf16Length(std::string_view utf8);

// "RRGGBBAA": each channel, clamped to 0..1, times 255 truncated to a byte, in upper-case
// hexadecimal (0.5 -> "7F").
std::string ColorToHex(const Color& c);

// ASCII letters lower-cased; other bytes are kept as they are.
std::string ToLowerInvariant(std::string_view s);
// The first character upper-cased (ASCII), the rest unchanged; empty stays empty.
std::string FirstCharToUpperInvariant(std::string_view s);

// Splits at every separator, keeping empty parts ("a,,b" -> "a", "", "b"; "" -> one empty part).
std::vector<std::string> Split(std::string_view s, char separator);
// An empty separator gives the whole text as one part.
std::vector<std::string> Split(std::string_view s, std::string_view separator);
// Replaces every occurrence of `from` (ordinal, left to right, not overlapping). An empty
// `from` throws std::invalid_argument.
std::string Replace(std::string_view s, std::string_view from, std::string_view to);
// Without leading and trailing ASCII white space (space, \t, \n, \v, \f, \r).
std::string Trim(std::string_view s);

}  // namespace engine

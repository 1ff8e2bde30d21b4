#pragma once
// UTF-8 text as the game stores it, read as code points (the length in 16-bit units is
// Utf16Length in engine/core/Strings.h).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Reads the code point at text[pos] and moves pos past it. A malformed sequence reads as
// U+FFFD and moves on by one byte, so every input makes progress.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
// Appends the UTF-8 form of a code point (surrogates and values past U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);
// 1 for the basic plane, 2 for a code point that needs a surrogate pair.
constexpr int Utf16Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

}  // namespace engine

/*
 * Lets tests write expected bytes as text, show actual bytes in the same form and join pieces with
 * Concat; what ToHex writes, FromHex reads back to the same bytes.
 */
#pragma once
// Hex helpers for byte-exact save tests: "92 d2 00" <-> bytes (spaces ignored).
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace savetest {

inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    // Holds the first digit of a pair, or -1 when none is pending.
    int high = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else if (c == ' ' || c == '\n') continue;
        else throw std::invalid_argument("bad hex digit");
        if (high < 0) {
            high = v;
        } else {
            // For "92" this is 9 << 4 | 2 = 0x92. Spaces are skipped even between the two digits
            // of a pair.
            out.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0) throw std::invalid_argument("odd number of hex digits");
    return out;
}

inline std::string ToHex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Separates bytes without leaving a space at either end.
        if (i) out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

inline std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace savetest

/*
 * Turns floating-point numbers into text and fills numbered placeholders. Both number paths send
 * NaN and the infinities to SpecialText first and write negative zero as "0". FormatImpl works on
 * arguments that are already text and builds its result in one pass from left to right, so braces
 * inside an argument are not expanded again.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
std::string SpecialText(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}
}  // namespace

std::string FormatG7(float value) {
    if (!std::isfinite(value)) return SpecialText(value);
    char buf[64];
    // %G switches to an exponent once the number needs more than 7 integer digits: 1234567 stays
    // as it is, 10000000 becomes "1E+07".
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    std::string s(buf);
    if (s == "-0") s = "0";
    return s;
}

template <class T>
static std::string Shortest(T value) {
    if (!std::isfinite(value)) return SpecialText(static_cast<double>(value));
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
    // Prefer fixed notation when it is not absurdly long.
    if (s.find('e') != std::string::npos) {
        // Plain to_chars picks the shorter form, so 1e7 arrives as "1e+07" and becomes "10000000"
        // here. 1e50 needs 51 characters and keeps its exponent. If the buffer is too small, s
        // still holds the first result.
        auto rf = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        if (rf.ec == std::errc() && rf.ptr - buf <= 40) s.assign(buf, rf.ptr);
    }
    if (s == "-0") s = "0";
    return s;
}

std::string ShortestRoundTrip(float value) { return Shortest(value); }
std::string ShortestRoundTrip(double value) { return Shortest(value); }

namespace detail {
std::string FormatImpl(std::string_view format, const std::string* args, std::size_t count) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t j = i + 1;
            std::size_t index = 0;
            bool digits = false;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                index = index * 10 + static_cast<std::size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            // With two arguments "{2}" fails this test; the brace is then copied as text and the
            // scan goes on at the '2'.
            if (digits && j < format.size() && format[j] == '}' && index < count) {
                out += args[index];
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}
}  // namespace detail

}  // namespace engine

#pragma once
// Composite formatting in the "{0} {1}" style the game's log and UI texts use.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// At most 7 significant digits, '.' as the point, no trailing zeros (60.000004f -> "60").
std::string FormatG7(float value);
// Shortest text that reads back to the same value, fixed notation where practical.
std::string ShortestRoundTrip(float value);
std::string ShortestRoundTrip(double value);

inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToText(bool b) { return b ? "True" : "False"; }
inline std::string ToText(char c) { return std::string(1, c); }
inline std::string ToText(float f) { return FormatG7(f); }
inline std::string ToText(double d) { return ShortestRoundTrip(d); }
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
std::string ToText(T v) {
    return std::to_string(v);
}
template <class T>
    requires std::is_enum_v<T>
std::string ToText(T v) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(v));
}

namespace detail {
std::string FormatImpl(std::string_view format, const std::string* args, std::size_t count);
}

// Replaces {0}, {1}, ... with the arguments' text. "{{" and "}}" stand for braces; an index
// without an argument is left as written.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return detail::FormatImpl(format, nullptr, 0);
    } else {
        const std::string texts[] = {ToText(args)...};
        return detail::FormatImpl(format, texts, sizeof...(Args));
    }
}

}  // namespace engine

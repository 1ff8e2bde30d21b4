/*
 * Demangles a type's name through the C++ ABI call, then cuts it after the last "::" outside
 * brackets.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler's buffer comes from malloc, so it must go back through free. If demangling
    // fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop the qualification outside template brackets: "a::b::C<x::Y>" -> "C<x::Y>".
    int depth = 0;
    // Counting parentheses too lets "a::(anonymous namespace)::C" come out as "C".
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char ch = full[i];
        if (ch == '<' || ch == '(') ++depth;
        else if (ch == '>' || ch == ')') --depth;
        else if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

}  // namespace engine

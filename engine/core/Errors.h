#pragma once
// The failures the game's guarded steps expect to catch instead of undefined behaviour.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

// A handle to an object that was destroyed, or never set, was used.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& typeName)
        : std::runtime_error("The object of type '" + typeName +
                             "' has been destroyed but you are still trying to access it.") {}
};

// A content record or other plain pointer that is absent was used.
class NullReference : public std::runtime_error {
public:
    explicit NullReference(const std::string& what)
        : std::runtime_error("Object reference not set to an instance of an object: " + what) {}
};

// Checked element access: out of range throws std::out_of_range with the index and size.
template <class Container>
decltype(auto) At(Container& c, std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= std::size(c))
        throw std::out_of_range("Index was out of range: " + std::to_string(index) + " (size " +
                                std::to_string(std::size(c)) + ")");
    return c[static_cast<std::size_t>(index)];
}

// Dereferences a pointer that may be null, throwing NullReference instead.
template <class T>
T& Deref(T* p, const char* what) {
    if (!p) throw NullReference(what);
    return *p;
}

}  // namespace engine

#pragma once
// Operations by name: one registry serves delayed calls (Invoke), animation events and
// scene-wired UI listeners. Names are interned once so a call carries a small id.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The argument an operation is called with: none, int, float or string.
using OperationArg = std::variant<std::monostate, int, float, std::string>;

using OperationId = std::int32_t;

class OperationNames {
public:
    // The id of a name, made on first use. Ids are never reused.
    static OperationId Intern(std::string_view name);
    // -1 when the name was never interned.
    static OperationId Find(std::string_view name);
    static const std::string& Name(OperationId id);
};

}  // namespace engine

#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// A class name as the game's log lines show it: demangled, without namespaces
// ("game::Manager" -> "Manager").
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& ShortTypeNameOf() {
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

}  // namespace engine

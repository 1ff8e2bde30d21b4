#pragma once
// Layer names 0..31, set once from the scene's configuration ("Default" is 0).
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer; throws std::out_of_range outside 0..31.
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // Back to only "Default" on 0.
    static void Reset();
};

}  // namespace engine

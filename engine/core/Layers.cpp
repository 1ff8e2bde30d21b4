/*
 * Keeps the 32 layer names in one table, created on first use and never freed, and looks them up
 * by a linear search in which the lowest matching layer wins.
 */
#include "engine/core/Layers.h"

#include <array>
#include <stdexcept>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static auto* names = [] {
        auto* n = new std::array<std::string, Layers::kCount>();
        (*n)[0] = "Default";
        return n;
    }();
    return *names;
}
void Check(int layer) {
    if (layer < 0 || layer >= Layers::kCount)
        throw std::out_of_range("Layer " + std::to_string(layer) + " is outside 0..31");
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    const auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

// The reference points into the table, so a later SetName or Reset changes the text it shows.
const std::string& Layers::LayerToName(int layer) {
    Check(layer);
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    Check(layer);
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void Layers::Reset() {
    for (auto& n : Names()) n.clear();
    Names()[0] = "Default";
}

}  // namespace engine

#pragma once
// The sprinkler: spins its head and keeps the dirt cells of its pattern watered, marking them
// isSprinkled so the workers leave them alone.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2i.h"

namespace engine {
class Transform;
}

class Sprinkler : public engine::Component {
public:
    static constexpr int kMaxLevel = 3;

    // 0: the four side neighbours; 1 to 3: the square of that reach, its own cell included.
    int lvl = 0;
    engine::Ref<engine::Transform> sprinklerHead;
    float spinSpeed = 12.0f;
    // The cells in reach, marked isSprinkled while it stands.
    std::vector<engine::Vec2i> indexPos;
    // indexPos has been found for where it stands; a sprinkler that moves scans again.
    bool scanned = false;

    Sprinkler() = default;
    Sprinkler(const Sprinkler&) = default;

    void OnFrame() override;
    // Rebuilds the pattern: the old cells lose their mark, the new ones get it.
    void ScanForTiles();
    // The offsets of a level's pattern, in watering order; none outside 0 to 3.
    static std::span<const engine::Vec2i> Pattern(int level);
};

#pragma once
// The beehive radius overlay: an outline round the cells a hive reaches, a ring of particles
// sized to it, and how the planted cells in it split by pollen kind, one text line per kind.
// Each hive has one for its hover; the Manager has one for a hive being placed or moved.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"
#include "game/production/Beehive.h"

namespace engine {
class LineRenderer;
class ParticleEmitter;
class RichText;
}  // namespace engine

class HoneyPercentDisplayer : public engine::Component {
public:
    static constexpr float kStep = 0.02f;
    static constexpr float kGrowTime = 0.28f;

    engine::Color textColorFull = engine::Color::white();
    engine::Color textColorLow = engine::Color::white();
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::ParticleEmitter> radiusParticles;
    std::vector<engine::Ref<engine::RichText>> textsToDisplay;
    // Planted cells per pollen kind; records are only recounted, never removed.
    std::vector<Beehive::Pollen> pollenHeld;
    std::vector<engine::Vec2i> scannedTiles;
    bool scanned = false;
    int storedRadius = 0;
    engine::Vec3i storedCenter{0, 0, 0};
    std::array<engine::Vec3, 4> storedTargetLineRendererPositions{};
    engine::RoutineHandle lineRendPolish;

    HoneyPercentDisplayer() = default;
    HoneyPercentDisplayer(const HoneyPercentDisplayer&) = default;

    // Outlines the cells within radius / 2 of center and lists their pollen shares.
    // activeMover: a hive being placed or moved (the outline snaps); hovered: the pointer rests
    // on a placed hive (the cells are rescanned and the outline grows into place).
    virtual void CheckOnTiles(engine::Vec3i center, bool activeMover, int radius, bool hovered);
    void ScanForTiles(engine::Vec3i center, int radius);
    // "<sprite=N> P%" for a kind and its share.
    static std::string ShareText(PollenType type, int share);

private:
    engine::Routine PolishLineRenderMover(std::array<engine::Vec3, 4> targets, float adjust, int radius);
    void SetRingScale(float scale);
};

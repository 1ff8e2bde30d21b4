/*
 * Shows which cells a hive reaches and how their pollen divides. CheckOnTiles is the entry: it has
 * ScanForTiles refresh the cached cells and outline corners when needed, sizes the ring, then
 * counts pollen and writes the texts. For a placed hive it also starts PolishLineRenderMover,
 * which grows outline and ring into place over several steps. The cell list, the corners and the
 * pollen records persist between calls.
 */
#include "game/production/HoneyPercentDisplayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Mathf.h"
#include "engine/text/RichText.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/shared/PlantData.h"

namespace {
constexpr float kHoverAdjust = 0.5f;
constexpr float kClose = 1e-10f;
}  // namespace

// Base and Wildflower have their own icons and any other kind takes the third. Base with a share
// of 40 gives "<sprite=2> 40%".
std::string HoneyPercentDisplayer::ShareText(PollenType type, int share) {
    const char* icon = type == PollenType::Base ? "<sprite=2>" : (type == PollenType::Wildflower ? "<sprite=0>" : "<sprite=1>");
    return std::string(icon) + " " + std::to_string(share) + "%";
}

void HoneyPercentDisplayer::SetRingScale(float scale) {
    if (engine::ParticleEmitter* ring = radiusParticles.Get()) ring->shape.scale = engine::Vec3(scale, 0.0f, scale);
}

void HoneyPercentDisplayer::CheckOnTiles(engine::Vec3i center, bool activeMover, int radius, bool hovered) {
    // The cell list is reused while centre and radius stay the same. Hovering forces a rescan,
    // since farm tiles may have changed around a hive that has not moved.
    if (hovered || radius != storedRadius || center != storedCenter) ScanForTiles(center, radius);
    const float r = static_cast<float>(radius);
    if (activeMover) {
        SetRingScale(r + 1.0f);
    } else {
        // The ring starts half a unit below its final size and the routine grows it: radius 7 goes
        // from 7.5 to 8. It is set before the routine starts, because the routine takes its
        // starting size from the ring.
        SetRingScale(r + 0.5f);
        // Stops a growth still running, so that two routines never write the same line and ring.
        lineRendPolish.Stop();
        lineRendPolish = StartRoutine(PolishLineRenderMover(storedTargetLineRendererPositions, kHoverAdjust, radius));
    }

    // Records are zeroed, not removed, so a kind that has left the area still gets a line, with
    // 0%.
    for (Beehive::Pollen& p : pollenHeld) p.pollenCount = 0;
    int counted = 0;
    if (const Manager* m = Manager::Find()) {
        for (const engine::Vec2i cell : scannedTiles) {
            const auto& tile = m->GetFarmTileAt(cell.x, cell.y);
            // Cells without a planted crop or without pollen are left out of the total too, so
            // shares are of pollen-bearing cells, not of the whole area.
            if (!tile || !tile->isPlanted || !tile->cropData || tile->cropData->pollenType == PollenType::Null) continue;
            const auto kind = static_cast<std::int32_t>(tile->cropData->pollenType);
            auto it = std::find_if(pollenHeld.begin(), pollenHeld.end(), [&](const Beehive::Pollen& p) { return p.type == kind; });
            if (it == pollenHeld.end()) pollenHeld.push_back(Beehive::Pollen{kind, 1});
            else ++it->pollenCount;
            ++counted;
        }
    }
    if (textsToDisplay.size() < pollenHeld.size())
        engine::Log::Error("To Little Texts To Display All Pollen Types Within Radius: pollenAmount:{0} textAmount:{1}",
                           pollenHeld.size(), textsToDisplay.size());
    // Largest count first; the stable sort keeps kinds with equal counts in their previous order,
    // so their lines do not swap.
    std::stable_sort(pollenHeld.begin(), pollenHeld.end(),
                     [](const Beehive::Pollen& a, const Beehive::Pollen& b) { return a.pollenCount > b.pollenCount; });
    for (std::size_t i = 0; i < pollenHeld.size(); ++i) {
        const Beehive::Pollen& p = pollenHeld[i];
        // The zero test avoids dividing by an empty total. Each share is rounded on its own, so
        // the sum can miss 100: three equal kinds give 33 each, 99 together.
        const int share = counted == 0 ? 0
                                       : engine::Mathf::RoundToInt(static_cast<float>(p.pollenCount) /
                                                                   static_cast<float>(counted) * 100.0f);
        // After the sort, the kinds that find no text are those with the fewest cells.
        if (i >= textsToDisplay.size()) continue;
        if (engine::RichText* text = textsToDisplay[i].Get()) {
            text->SetText(ShareText(static_cast<PollenType>(p.type), share));
            text->SetColor(share != 0 ? textColorFull : textColorLow);
        }
    }
}

void HoneyPercentDisplayer::ScanForTiles(engine::Vec3i center, int radius) {
    scannedTiles.clear();
    storedCenter = center;
    storedRadius = radius;
    // Whole-number halving: radius 7 gives 3 and thus a square of 7 by 7 cells. Radius 6 gives the
    // same square.
    const int h = radius / 2;
    if (const Manager* m = Manager::Find())
        for (int dx = -h; dx <= h; ++dx)
            for (int dy = -h; dy <= h; ++dy)
                if (m->GetFarmTileAt(center.x + dx, center.y + dy)) scannedTiles.emplace_back(center.x + dx, center.y + dy);
    // The extra 1 takes the outline to the far edge of the last cell: centre 10 with h 3 runs from
    // 7 to 14.
    const float lowX = static_cast<float>(center.x - h), highX = static_cast<float>(center.x + h + 1);
    const float lowY = static_cast<float>(center.y - h), highY = static_cast<float>(center.y + h + 1);
    storedTargetLineRendererPositions = {engine::Vec3(lowX, lowY, 0.0f), engine::Vec3(highX, lowY, 0.0f),
                                         engine::Vec3(highX, highY, 0.0f), engine::Vec3(lowX, highY, 0.0f)};
    // The ring and the texts sit on the square's centre.
    transform().SetPosition(engine::Vec3(static_cast<float>(center.x) + 0.5f, static_cast<float>(center.y) + 0.5f, 0.0f));
    if (engine::LineRenderer* line = lineRenderer.Get()) {
        if (line->positionCount() < 4) line->SetPositionCount(4);
        line->SetPositions(storedTargetLineRendererPositions);
    }
    scanned = true;
}

// The targets are taken by value, so the routine keeps its own corners across waits even if a new
// scan overwrites the stored ones.
engine::Routine HoneyPercentDisplayer::PolishLineRenderMover(std::array<engine::Vec3, 4> targets, float adjust, int radius) {
    // One inward direction per corner, in the order ScanForTiles stores them: low-low, high-low,
    // high-high, low-high.
    static constexpr float kInward[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    std::array<engine::Vec3, 4> current = targets;
    for (std::size_t i = 0; i < 4; ++i) current[i] += engine::Vec3(kInward[i][0] * adjust, kInward[i][1] * adjust, 0.0f);
    const engine::ParticleEmitter* ring = radiusParticles.Get();
    const float s0 = ring ? ring->shape.scale.x : 0.0f;
    const float end = static_cast<float>(radius) + 1.0f;
    auto show = [&](const std::array<engine::Vec3, 4>& points) {
        if (engine::LineRenderer* line = lineRenderer.Get()) {
            if (line->positionCount() < 4) line->SetPositionCount(4);
            line->SetPositions(points);
        }
    };
    show(current);
    float t = 0.0f;
    for (;;) {
        co_await engine::Wait(kStep);
        t += kStep;
        const float e = std::clamp(Manager::EaseOutCubic(t / kGrowTime), 0.0f, 1.0f);
        bool there = true;
        for (std::size_t i = 0; i < 4; ++i) {
            // The eased factor applies to the distance still left, not to the original one, so
            // corners close in faster than the ring. Once it reaches 1, the whole remainder is
            // covered in one step.
            current[i] += (targets[i] - current[i]) * e;
            there = there && (targets[i] - current[i]).sqrMagnitude() < kClose;
        }
        const float scale = s0 + e * (end - s0);
        SetRingScale(scale);
        show(current);
        // Exact equality can be met because e is clamped to 1 and the sizes are whole or half
        // numbers, which a float holds exactly. The last show removes what little distance the
        // corners may have left.
        if (there && scale == end) {
            show(targets);
            co_return;
        }
    }
}

/*
 * Turns a level into a list of cell offsets, places them around the sprinkler's own cell, and each
 * frame turns the head and waters the dirt cells among them that need it. The scan runs from
 * OnFrame and is tried again until both the manager and the tilemap are there, since only a
 * complete pass sets scanned. ScanForTiles fills indexPos and the watering loop reads it.
 */
#include "game/production/Sprinkler.h"

#include <array>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"

namespace {

std::array<engine::Vec2i, 4> Sides() { return {engine::Vec2i(-1, 0), engine::Vec2i(0, -1), engine::Vec2i(1, 0), engine::Vec2i(0, 1)}; }

// A square of reach r, walked x outer, y inner.
template <int R>
std::array<engine::Vec2i, (2 * R + 1) * (2 * R + 1)> Square() {
    std::array<engine::Vec2i, (2 * R + 1) * (2 * R + 1)> out{};
    std::size_t i = 0;
    for (int x = -R; x <= R; ++x)
        for (int y = -R; y <= R; ++y) out[i++] = engine::Vec2i(x, y);
    return out;
}

}  // namespace

std::span<const engine::Vec2i> Sprinkler::Pattern(int level) {
    // The arrays are static because the returned span only points into them.
    static const auto sides = Sides();
    static const auto one = Square<1>();
    static const auto two = Square<2>();
    static const auto three = Square<3>();
    switch (level) {
        case 0: return sides;
        case 1: return one;
        case 2: return two;
        case 3: return three;
        default: return {};
    }
}

void Sprinkler::ScanForTiles() {
    Manager* m = Manager::Find();
    if (!m) return;
    // Old marks go before new ones are set, so a cell in both patterns ends up marked.
    for (const engine::Vec2i p : indexPos)
        if (const auto& tile = m->GetFarmTileAt(p.x, p.y)) tile->isSprinkled = false;
    indexPos.clear();
    const engine::Tilemap* map = m->farmTilemap.Get();
    if (!map) return;
    const engine::Vec3i c = map->WorldToCell(transform().position());
    for (const engine::Vec2i off : Pattern(lvl)) {
        const engine::Vec2i p(c.x + off.x, c.y + off.y);
        const auto& tile = m->GetFarmTileAt(p.x, p.y);
        // Cells without a farm tile are dropped, so indexPos can be shorter than the pattern.
        if (!tile) continue;
        indexPos.push_back(p);
        tile->isSprinkled = true;
    }
    scanned = true;
}

void Sprinkler::OnFrame() {
    engine::Guard("Sprinkler.OnFrame() Error : ", [&] {
        if (!scanned) ScanForTiles();
        if (engine::Transform* head = sprinklerHead.Get()) {
            engine::Vec3 e = head->localEulerAngles();
            e.z -= engine::Time::delta() * spinSpeed;
            head->SetLocalEulerAngles(e);
        }
        Manager* m = Manager::Find();
        if (!m) return;
        for (const engine::Vec2i p : indexPos) {
            const auto& tile = m->GetFarmTileAt(p.x, p.y);
            if (!tile || !tile->isDirt) continue;
            // A watered cell that lost its mark, say to another sprinkler's rescan, falls through
            // and is marked again.
            if (tile->isWatered && tile->isSprinkled) continue;
            tile->isSprinkled = true;
            m->WaterTile(p);
        }
    });
}

// Manager: the refill spot of an emptied watering can.
#include <cmath>
#include <limits>

#include "game/farm/Manager.h"
#include "game/workers/LittleGuy.h"

// Scans the shoreline tiles once and returns the cell at the smallest straight-line x and y
// distance from the given position, with z set to 0. Tiles without data are passed over, and of
// equal distances the earlier tile stays, since only a strictly smaller one replaces it. With no
// usable tile the result is (0, 0, 0), the same value a tile at the origin gives.
engine::Vec3i Manager::GetClosestShoreWaterTile(engine::Vec3i personTilePos, LittleGuy* guy) {
    engine::Vec3i result(0, 0, 0);
    float best = std::numeric_limits<float>::infinity();
    for (const ShorlineWaterTile& shore : allShorelineWaterTiles) {
        if (!shore.dataRef) continue;
        const engine::Vec2i cell = shore.dataRef->tilePos;
        const float dx = static_cast<float>(cell.x - personTilePos.x);
        const float dy = static_cast<float>(cell.y - personTilePos.y);
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance >= best) continue;
        best = distance;
        result = engine::Vec3i(cell.x, cell.y, 0);
        // The flags are only ever raised here; the refill's start of work clears them.
        if (!guy) continue;
        if (shore.shoreSide == SideOfShore::Left) {
            guy->shoreSideSet = true;
            guy->wateringCanForceFlipDirection = false;
        } else if (shore.shoreSide == SideOfShore::Right) {
            guy->shoreSideSet = true;
            guy->wateringCanForceFlipDirection = true;
        }
        if (shore.bottomShore) guy->bottomSideShore = true;
    }
    return result;
}

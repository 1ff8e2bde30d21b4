// Manager: random cells and points on the farm, where animals, butterflies and fireflies go.
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Tilemap.h"
#include "game/farm/CellSpan.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/farm/Pasture.h"

namespace {

// A whole cell from a float draw, halves to the even neighbour (the default rounding mode).
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// Also the fallback of GetRandomPointInPlotArea while the farm has no dirt.
engine::Vec3i Manager::GetRandomPointInPlotmereArea() {
    const engine::Box3i bounds = debugTilemap->cellBounds();
    const CellSpan xs = CellSpan::X(bounds);
    const CellSpan ys = CellSpan::Y(bounds);
    // An empty map gives its lower corner rather than an empty range.
    const int x = xs.to > xs.from ? engine::Random::Range(xs.from, xs.to) : xs.from;
    const int y = ys.to > ys.from ? engine::Random::Range(ys.from, ys.to) : ys.from;
    return engine::Vec3i(x, y, 0);
}

// Draws between the pasture's two corners, axis by axis. Where the corners share a coordinate, say
// both x are 4, that axis gives the bottom-left value.
engine::Vec3i Manager::GetRandomPointInPastureArea(const Pasture& pasture) {
    const auto draw = [](int from, int to) { return to > from ? engine::Random::Range(from, to) : from; };
    return engine::Vec3i(draw(pasture.bottomLeft.x, pasture.topRight.x), draw(pasture.bottomLeft.y, pasture.topRight.y),
                         0);
}

// Finds the box around all dirt cells. The upper edges get one more because a cell reaches to the
// next whole number: dirt from x 3 to 7 gives 3 to 8. The stale mark is cleared even when no dirt
// turns up, so the scan isn't repeated until it is set again.
void Manager::CalculateFarmArea() {
    bool found = false;
    int minX = kFarmAreaNone, maxX = kFarmAreaNone, minY = kFarmAreaNone, maxY = kFarmAreaNone;
    if (farmTilemap) {
        ForEachCell(farmTilemap->cellBounds(), [&](int x, int y) {
            const std::shared_ptr<FarmTileData>& tile = GetFarmTileAt(x, y);
            if (!tile || !tile->isDirt) return;
            // The first dirt cell sets all four limits, as the starting sentinel would spoil the
            // minimum and maximum.
            if (!found) {
                found = true;
                minX = maxX = x;
                minY = maxY = y;
                return;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        });
    }
    farmAreaXBounds = engine::Vec2(static_cast<float>(minX), static_cast<float>(maxX) + 1.0f);
    farmAreaYBounds = engine::Vec2(static_cast<float>(minY), static_cast<float>(maxY) + 1.0f);
    farmAreaFound = found;
    farmAreaStale = false;
}

// Neither argument has an effect on the draw.
engine::Vec3i Manager::GetRandomPointInPlotArea(bool /*close*/, engine::Vec3i /*currentPos*/) {
    // The grid is scanned only after soil changed.
    if (farmAreaStale) CalculateFarmArea();
    // Without dirt the box is the far-off sentinel: stay on the grid instead.
    if (!farmAreaFound) return GetRandomPointInPlotmereArea();
    // One unit of margin lets points fall just outside the soil: bounds 3 to 8 are drawn from 2 to
    // 9.
    const float x = engine::Random::Range(farmAreaXBounds.x - 1.0f, farmAreaXBounds.y + 1.0f);
    const float y = engine::Random::Range(farmAreaYBounds.x - 1.0f, farmAreaYBounds.y + 1.0f);
    return engine::Vec3i(RoundHalfEven(x), RoundHalfEven(y), 0);
}

// Picks a point up to a tenth of the view beyond its edges, where 0 to 1 is on screen. If u is
// already outside, v may be anything; otherwise v is forced to -0.1 or 1.1. Without a main camera
// the result is a default vector.
engine::Vec3 Manager::GetOffScreenPosition() {
    const float u = engine::Random::Range(-0.1f, 1.1f);
    float v;
    if (u < 0.0f || u > 1.0f) {
        v = engine::Random::Range(-0.1f, 1.1f);
    } else {
        v = engine::Random::value() < 0.5f ? -0.1f : 1.1f;
    }
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) {
        engine::Log::Warning("GetOffScreenPosition() : no main camera");
        return engine::Vec3();
    }
    return cam->ViewportToWorldPoint(engine::Vec3(u, v, 0.0f));
}

// Offsets are drawn per axis, so the area is a square, not a circle. Clamping keeps it on the map:
// with a lower edge of 0, center.x 2 and dx -4 give 0, not -2, so edge cells come up more often
// near a border.
engine::Vec3i Manager::GetRandomPointInBeehiveRadius(engine::Vec3i center, int range) {
    const engine::Box3i bounds = engine::Deref(debugTilemap.Get(), "the debug tilemap").cellBounds();
    const int dx = engine::Random::Range(-range, range);
    const int dy = engine::Random::Range(-range, range);
    return engine::Vec3i(CellSpan::X(bounds).Clamp(center.x + dx), CellSpan::Y(bounds).Clamp(center.y + dy), 0);
}

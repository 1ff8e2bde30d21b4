#include "engine/math/Random.h"
#include "engine/render/Tilemap.h"
#include "game/farm/CellSpan.h"
#include "game/farm/Manager.h"

engine::Vec3i Manager::GetRandomPointInBeehiveRadius(engine::Vec3i center, int range) {
    const engine::Box3i bounds = engine::Deref(debugTilemap.Get(), "the debug tilemap").cellBounds();
    const int dx = engine::Random::Range(-range, range);
    const int dy = engine::Random::Range(-range, range);
    return engine::Vec3i(CellSpan::X(bounds).Clamp(center.x + dx), CellSpan::Y(bounds).Clamp(center.y + dy), 0);
}

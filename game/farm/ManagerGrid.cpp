// Manager: the farm tile grid: cell lookup, the start-up scan, building cells, and the water and
// shoreline lists.
#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/content/Content.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Box3i.h"
#include "engine/math/Random.h"
#include "engine/render/Tilemap.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/CellSpan.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/shared/BuildingData.h"
#include "game/world/RiverDetailManager.h"

namespace {

// Seconds a freshly watered cell stays wet.
constexpr float kEvaporationMin = 130.0f;
constexpr float kEvaporationMax = 150.0f;

// GetFarmTileAt returns a reference, so a miss needs an empty pointer that outlives the call. This
// one serves for every miss.
const std::shared_ptr<Manager::FarmTileData> kNoTile;

// A tile identity test that never takes "no tile" for an unset reference tile.
bool IsTile(const engine::TileBase* tile, const std::shared_ptr<engine::TileBase>& wanted) {
    return wanted != nullptr && tile == wanted.get();
}

}  // namespace

// Gives the record of a cell, or an empty pointer when the cell lies outside the grid or has no
// record yet. The reference points into tileData, so it must not be kept across a MakeGrid, and a
// SetFarmTileAt on the same cell changes what it shows.
const std::shared_ptr<Manager::FarmTileData>& Manager::GetFarmTileAt(int x, int y) const {
    // Widening to 64 bits before the subtraction keeps a coordinate far from the grid from
    // overflowing int.
    const std::int64_t ix = static_cast<std::int64_t>(x) - minX;
    const std::int64_t iy = static_cast<std::int64_t>(y) - minY;
    if (ix < 0 || iy < 0 || ix >= gridWidth || iy >= gridHeight) return kNoTile;
    // Cells lie column by column, y running fastest. With minX -5, minY -3 and gridHeight 10, cell
    // (-3, 1) has ix 2 and iy 4, so its index is 24. SetFarmTileAt must use the same formula.
    const std::size_t index = static_cast<std::size_t>(ix * gridHeight + iy);
    return index < tileData.size() ? tileData[index] : kNoTile;
}

void Manager::SetFarmTileAt(int x, int y, std::shared_ptr<FarmTileData> dataRef) {
    const std::int64_t ix = static_cast<std::int64_t>(x) - minX;
    const std::int64_t iy = static_cast<std::int64_t>(y) - minY;
    // For a cell left of or below the grid this can wrap to a huge number, which does no harm
    // because the range test below runs before the index is used.
    const std::size_t index = static_cast<std::size_t>(ix * gridHeight + iy);
    if (ix < 0 || iy < 0 || ix >= gridWidth || iy >= gridHeight || index >= tileData.size()) {
        engine::Log::Error("didn't find a tile to set");
        return;
    }
    tileData[index] = std::move(dataRef);
}

// Searches riverData from the front, since river records are kept apart from the grid and have no
// index by position. The result shares ownership and is null when no record has that position.
std::shared_ptr<Manager::FarmTileData> Manager::GetRiverTileAt(int x, int y) const {
    const engine::Vec2i pos(x, y);
    for (const std::shared_ptr<FarmTileData>& river : riverData) {
        if (river && river->tilePos == pos) return river;
    }
    return nullptr;
}

void Manager::MakeGrid(int firstX, int firstY, int width, int height) {
    // The sizes are tested before any field changes, so a refused call leaves the old grid whole.
    if (width < 0 || height < 0) throw std::invalid_argument("MakeGrid: a grid size is negative");
    minX = firstX;
    minY = firstY;
    gridWidth = width;
    gridHeight = height;
    // Drops the grid's hold on all earlier records and leaves each cell empty until SetTiles or
    // SetFarmTileAt fills it. Multiplying as size_t avoids an int overflow for large sizes.
    tileData.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), nullptr);
}

// Builds a record from the painted tilemap for each cell that has none, or whose record lacks
// valuesSet. Records with valuesSet stay untouched, so loaded cells win over the painted map.
void Manager::SetTiles() {
    const engine::Tilemap& map = *farmTilemap;
    const engine::Box3i bounds = map.cellBounds();
    const CellSpan xs = CellSpan::X(bounds);
    const CellSpan ys = CellSpan::Y(bounds);

    // A grid that already exists (a load filled it) is kept as it is.
    if (tileData.empty() || (gridWidth == 0 && gridHeight == 0)) MakeGrid(xs.from, ys.from, xs.to - xs.from, ys.to - ys.from);

    SaveManager* save = SaveManager::instance.Get();
    if (!save) save = scene().FindFirst<SaveManager>(true);
    // Without a save manager both reference tiles are null, IsTile then says no, and the new
    // records are neither locked nor water.
    const std::shared_ptr<engine::TileBase> forest = save ? save->forestTile : nullptr;
    const std::shared_ptr<engine::TileBase> pond = save ? save->pondTile : nullptr;
    // Starting dirt and ponds carry their records as a loaded farm's do.
    const std::shared_ptr<BuildingRefInTile> dirtLayer = MakeBuildingRefInTile(BuildingOfTile(farm_Unwatered.get()));
    const std::shared_ptr<BuildingRefInTile> pondLayer = MakeBuildingRefInTile(BuildingOfTile(pond.get()));

    for (int x = xs.from; x < xs.to; ++x) {
        for (int y = ys.from; y < ys.to; ++y) {
            // If a kept grid is smaller than the tilemap, an outside cell also reads as empty
            // here; its new record is then logged and dropped by SetFarmTileAt.
            const std::shared_ptr<FarmTileData>& existing = GetFarmTileAt(x, y);
            if (existing && existing->valuesSet) continue;
            const engine::TileBase* tile = map.GetTile(engine::Vec3i(x, y, 0));
            auto record = std::make_shared<FarmTileData>();
            record->valuesSet = true;
            record->tilePos = engine::Vec2i(x, y);
            record->isDirt = IsTile(tile, farm_Watered) || IsTile(tile, farm_Unwatered);
            farmAreaStale = true;
            record->locked = IsTile(tile, forest);
            record->isWaterTile = IsTile(tile, pond);
            record->isWatered = IsTile(tile, farm_Watered);
            record->waterEvaporationTime =
                record->isWatered ? engine::Random::Range(kEvaporationMin, kEvaporationMax) : 0.0f;
            if (record->isDirt && dirtLayer->data) record->farmData = dirtLayer;
            if (record->isWaterTile && pondLayer->data) record->farmData = pondLayer;
            SetFarmTileAt(x, y, std::move(record));
        }
    }
}

// Marks the one cell under each building's position as occupied. Cells without a record are
// skipped, so the grid has to be filled first.
void Manager::CheckBuildingTiles() {
    const engine::Tilemap& map = *farmTilemap;
    for (const engine::Ref<engine::SceneObject>& ref : allBuildings) {
        engine::SceneObject* building = ref.Get();
        if (!building) continue;
        const engine::Vec3i cell = map.WorldToCell(building->transform().position());
        const std::shared_ptr<FarmTileData>& record = GetFarmTileAt(cell.x, cell.y);
        if (!record) continue;
        record->isOccupied = true;
        record->buildRef = engine::Ref<engine::Transform>(building->transform());
        const BuildingRef* placed = building->GetComponent<BuildingRef>();
        // A buildingData that is already there is kept, while isOccupied and buildRef are
        // overwritten on each run.
        if (placed && placed->dataRef && !record->buildingData)
            record->buildingData = MakeBuildingRefInTile(placed->dataRef);
    }
}

const BuildingData* Manager::BuildingOfTile(const engine::TileBase* tile) {
    // Without this test a null tile would match the first building whose buildingTile is unset.
    if (!tile) return nullptr;
    for (const BuildingData* record : engine::Content::Shared().LoadAll<BuildingData>("Buildings")) {
        if (record->buildingTile.get() == tile) return record;
    }
    return nullptr;
}

// Rebuilds waterTiles from nothing, pond cells of the grid first and river shore cells after them.
// CheckForShorelineTiles reads this list, so it has to run later.
void Manager::CheckForAllWaterTiles() {
    waterTiles.clear();
    ForEachCell(farmTilemap->cellBounds(), [&](int x, int y) {
        const std::shared_ptr<FarmTileData>& record = GetFarmTileAt(x, y);
        if (record && record->isWaterTile) waterTiles.push_back(record);
    });

    RiverDetailManager& river = engine::Deref(RiverDetailManager::Instance(), "RiverDetailManager");
    river.RiverShoreChecked();
    for (const engine::Vec3i pos : river.shoreTilePositions) {
        std::shared_ptr<FarmTileData> record = GetRiverTileAt(pos.x, pos.y);
        if (!record) {
            record = std::make_shared<FarmTileData>();
            record->tilePos = engine::Vec2i(pos.x, pos.y);
            // An unset forestTile or an empty river cell counts as river, because IsTile answers
            // no for both.
            record->riverTile = !IsTile(riverTilemap->GetTile(pos), forestTile);
            record->isOccupied = true;
            record->isDetailed = true;
            // riverData keeps its own share of the record, so the next rebuild finds it through
            // GetRiverTileAt instead of making a second one.
            riverData.push_back(record);
        }
        // Listed on every rebuild, found or made.
        waterTiles.push_back(std::move(record));
    }
}

void Manager::CheckForShorelineTiles() {
    allShorelineWaterTiles.clear();
    const auto isLand = [this](int x, int y) {
        // A cell outside the grid or without a record is not land, so the edge of the map gives no
        // shore.
        const std::shared_ptr<FarmTileData>& record = GetFarmTileAt(x, y);
        return record && !record->isWaterTile;
    };
    for (const std::shared_ptr<FarmTileData>& water : waterTiles) {
        if (!water) continue;
        // River cells came from the shore list already, so they are taken without looking at their
        // neighbours.
        if (water->riverTile) {
            allShorelineWaterTiles.push_back(ShorlineWaterTile{water, SideOfShore::NotSet, false});
            continue;
        }
        const int x = water->tilePos.x;
        const int y = water->tilePos.y;
        ShorlineWaterTile shore{water, SideOfShore::NotSet, false};
        // Right wins when both sides are land: water at (4, 7) with land at (3, 7) and (5, 7) gets
        // Right.
        if (isLand(x + 1, y)) {
            shore.shoreSide = SideOfShore::Right;
        } else if (isLand(x - 1, y)) {
            shore.shoreSide = SideOfShore::Left;
        }
        // Land above is tested before land below, so bottomShore is set only when there is none
        // above. Water at (4, 7) with land only at (4, 6) is listed with bottomShore true and side
        // NotSet; a pond cell with no land on its four sides is not listed.
        if (isLand(x, y + 1)) {
            allShorelineWaterTiles.push_back(shore);
        } else if (isLand(x, y - 1)) {
            shore.bottomShore = true;
            allShorelineWaterTiles.push_back(shore);
        } else if (shore.shoreSide != SideOfShore::NotSet) {
            allShorelineWaterTiles.push_back(shore);
        }
    }
}

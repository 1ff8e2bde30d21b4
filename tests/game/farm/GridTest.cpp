// The farm grid: cell lookup at the edges, the start-up scan, building cells, and the water and
// shoreline lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/world/RiverDetailManager.h"
#include "tests/game/farm/CropFarm.h"

using engine::LogLevel;
using engine::Vec2i;
using Tile = Manager::FarmTileData;

namespace {

// A grid whose every cell has a record naming its position.
void FillGrid(Manager& m, int minX, int minY, int w, int h) {
    m.MakeGrid(minX, minY, w, h);
    for (int x = minX; x < minX + w; ++x) {
        for (int y = minY; y < minY + h; ++y) {
            auto t = std::make_shared<Tile>();
            t->valuesSet = true;
            t->tilePos = Vec2i(x, y);
            m.SetFarmTileAt(x, y, t);
        }
    }
}

}  // namespace

TEST(FarmGrid, LookupFindsExactlyTheCellsInsideAGridWithNegativeCorner) {
    CropFarm farm;
    Manager& m = farm.m();
    FillGrid(m, -3, -2, 4, 3);  // x -3..0, y -2..0
    struct Case {
        int x, y;
        bool found;
    };
    const Case cases[] = {
        {-4, -2, false}, {-3, -2, true}, {0, -2, true}, {1, -2, false},  // x: minX-1, minX, minX+w-1, minX+w
        {-3, -3, false}, {-3, 0, true},  {-3, 1, false},                 // y: minY-1, minY+h-1, minY+h
        {-1, -1, true},
    };
    for (const Case& c : cases) {
        const auto& t = m.GetFarmTileAt(c.x, c.y);
        EXPECT_EQ(t != nullptr, c.found) << c.x << "," << c.y;
        if (t) {
            EXPECT_EQ(t->tilePos, Vec2i(c.x, c.y));
        }
    }
}

TEST(FarmGrid, StoringOutsideTheGridLogsAndStoresNothing) {
    CropFarm farm;
    Manager& m = farm.m();
    FillGrid(m, 0, 0, 2, 2);
    engine::LogCapture log;
    m.SetFarmTileAt(2, 0, std::make_shared<Tile>());
    m.SetFarmTileAt(-1, 1, std::make_shared<Tile>());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "didn't find a tile to set"));
    EXPECT_EQ(m.GetFarmTileAt(2, 0), nullptr);
}

TEST(FarmGrid, TheStartUpScanSetsEachCellFromItsTile) {
    CropFarm farm;  // tiny layout: forest ring, watered (2,2), dirt (3,2), pond (5,3), grass elsewhere
    struct Case {
        int x, y;
        bool dirt, watered, locked, water;
    };
    const Case cases[] = {
        {2, 2, true, true, false, false},   // watered soil
        {3, 2, true, false, false, false},  // dry soil
        {0, 0, false, false, true, false},  // forest
        {5, 3, false, false, false, true},  // pond
        {1, 1, false, false, false, false}, // grass
    };
    for (const Case& c : cases) {
        const auto& t = farm.Cell(c.x, c.y);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->valuesSet);
        EXPECT_EQ(t->tilePos, Vec2i(c.x, c.y));
        EXPECT_EQ(t->isDirt, c.dirt) << c.x << "," << c.y;
        EXPECT_EQ(t->isWatered, c.watered) << c.x << "," << c.y;
        EXPECT_EQ(t->locked, c.locked) << c.x << "," << c.y;
        EXPECT_EQ(t->isWaterTile, c.water) << c.x << "," << c.y;
        if (c.watered) {
            EXPECT_GE(t->waterEvaporationTime, 130.0f);
            EXPECT_LE(t->waterEvaporationTime, 150.0f);
        } else {
            EXPECT_EQ(t->waterEvaporationTime, 0.0f);
        }
    }
    EXPECT_EQ(farm.m().minX, 0);
    EXPECT_EQ(farm.m().gridWidth, 8);
    EXPECT_EQ(farm.m().gridHeight, 6);
}

TEST(FarmGrid, ScanOverAPartlyLoadedGridKeepsSetRecordsAndFillsTheRest) {
    CropFarm farm;
    Manager& m = farm.m();
    m.farmTilemap->SetTile(engine::Vec3i(4, 4, 0), nullptr);  // a cell of the bounds without a tile
    m.MakeGrid(0, 0, 8, 6);
    auto loaded = std::make_shared<Tile>();
    loaded->valuesSet = true;
    loaded->tilePos = Vec2i(3, 2);
    loaded->isPlanted = true;  // what a load restored
    m.SetFarmTileAt(3, 2, loaded);
    auto unset = std::make_shared<Tile>();
    m.SetFarmTileAt(2, 2, unset);  // a record that was never filled is replaced

    m.SetTiles();

    EXPECT_EQ(m.GetFarmTileAt(3, 2), loaded);
    EXPECT_TRUE(loaded->isPlanted);
    EXPECT_FALSE(loaded->isDirt);
    ASSERT_NE(m.GetFarmTileAt(2, 2), unset);
    EXPECT_TRUE(m.GetFarmTileAt(2, 2)->isWatered);
    const auto& empty = m.GetFarmTileAt(4, 4);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->valuesSet);
    EXPECT_FALSE(empty->isDirt || empty->locked || empty->isWaterTile || empty->isWatered);
}

TEST(FarmGrid, BuildingObjectsOccupyTheirCell) {
    CropFarm farm;  // the storage stands on (5, 1)
    const auto& t = farm.Cell(5, 1);
    EXPECT_TRUE(t->isOccupied);
    ASSERT_NE(t->buildRef.Get(), nullptr);
    EXPECT_EQ(t->buildRef->object().name(), "Storage");
    EXPECT_FALSE(farm.Cell(4, 1)->isOccupied);
}

namespace {

// A 3 x 3 grid from rows written top (y 2) to bottom (y 0): 'W' water, 'L' land.
void PaintPattern(Manager& m, const std::vector<std::string>& rows) {
    FillGrid(m, 0, 0, 3, 3);
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < 3; ++x) m.GetFarmTileAt(x, 2 - row)->isWaterTile = rows[row][x] == 'W';
    }
}

}  // namespace

TEST(FarmGrid, ShorelineSidesAndBottomShoreFollowTheNeighbours) {
    CropFarm farm;
    Manager& m = farm.m();
    struct Case {
        std::vector<std::string> rows;
        Vec2i cell;
        bool listed;
        SideOfShore side;
        bool bottom;
    };
    const Case cases[] = {
        // Land right and left: right wins; land above means no bottom shore.
        {{"LLL", "LWL", "LLL"}, {1, 1}, true, SideOfShore::Right, false},
        // Land only left and below.
        {{"WWW", "LWW", "WLW"}, {1, 1}, true, SideOfShore::Left, true},
        // Top row: nothing above (outside the grid), water both sides, land below.
        {{"WWW", "WLW", "WWW"}, {1, 2}, true, SideOfShore::NotSet, true},
        // Water all round: not a shore.
        {{"WWW", "WWW", "WWW"}, {1, 1}, false, SideOfShore::NotSet, false},
        // Only a side is land: listed with that side.
        {{"WWW", "WWL", "WWW"}, {1, 1}, true, SideOfShore::Right, false},
    };
    for (const Case& c : cases) {
        PaintPattern(m, c.rows);
        m.waterTiles = {m.GetFarmTileAt(c.cell.x, c.cell.y)};
        m.CheckForShorelineTiles();
        ASSERT_EQ(m.allShorelineWaterTiles.size(), c.listed ? 1u : 0u) << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
        if (!c.listed) continue;
        const auto& shore = m.allShorelineWaterTiles.front();
        EXPECT_EQ(shore.dataRef, m.GetFarmTileAt(c.cell.x, c.cell.y));
        EXPECT_EQ(shore.shoreSide, c.side) << c.rows[1];
        EXPECT_EQ(shore.bottomShore, c.bottom) << c.rows[1];
    }

    // A river record is always a shore, whatever lies around it.
    auto river = std::make_shared<Tile>();
    river->riverTile = true;
    river->tilePos = Vec2i(1, 1);
    PaintPattern(m, {"WWW", "WWW", "WWW"});
    m.waterTiles = {river};
    m.CheckForShorelineTiles();
    ASSERT_EQ(m.allShorelineWaterTiles.size(), 1u);
    EXPECT_EQ(m.allShorelineWaterTiles.front().shoreSide, SideOfShore::NotSet);
    EXPECT_FALSE(m.allShorelineWaterTiles.front().bottomShore);
}

TEST(FarmGrid, RebuildingTheWaterListMakesRiverRecordsOnceAndListsThemEachTime) {
    CropFarm farm;  // the river's shore is the row under the farm, x 0..7; the pond is (5, 3)
    Manager& m = farm.m();
    ASSERT_EQ(m.riverData.size(), 8u);
    const auto first = m.riverData.front();
    m.CheckForAllWaterTiles();
    EXPECT_EQ(m.riverData.size(), 8u);
    EXPECT_EQ(m.riverData.front(), first);
    ASSERT_EQ(m.waterTiles.size(), 9u);
    // Pond cells of the grid come first, then the river in the service's order.
    EXPECT_EQ(m.waterTiles[0], m.GetFarmTileAt(5, 3));
    EXPECT_EQ(m.waterTiles[1], first);
    EXPECT_EQ(first->tilePos, Vec2i(0, -1));
    EXPECT_TRUE(first->riverTile);
    EXPECT_TRUE(first->isOccupied);
    EXPECT_TRUE(first->isDetailed);
    EXPECT_EQ(m.GetRiverTileAt(0, -1), first);
    EXPECT_EQ(m.GetRiverTileAt(0, -2), nullptr);
}

TEST(FarmGrid, WaterListFailsWithoutTheRiverService) {
    CropFarm farm;
    engine::Destroy(farm.scene().FindFirst<RiverDetailManager>()->object());
    farm.Step();
    RiverDetailManager::instance.Reset();
    EXPECT_THROW(farm.m().CheckForAllWaterTiles(), engine::NullReference);
}

TEST(FarmGrid, AnUnwateredCellIsChosenInScanOrderAndClaimed) {
    CropFarm farm;
    Manager& m = farm.m();
    // Dry soil at (1, 2), (2, 1) and (3, 2); (2, 2) is wet, forest never counts.
    m.GetFarmTileAt(1, 2)->isDirt = true;
    m.GetFarmTileAt(2, 1)->isDirt = true;
    m.GetFarmTileAt(0, 0)->isDirt = true;  // locked
    engine::ScriptedRandom random;
    engine::ScopedRandomSource use(random);
    random.PushInt(0).PushInt(1).PushInt(2);
    EXPECT_EQ(m.GetAnyUnwateredTile(), m.GetFarmTileAt(1, 2));  // column x 1 before column x 2
    EXPECT_EQ(m.GetAnyUnwateredTile(), m.GetFarmTileAt(2, 1));
    const auto third = m.GetAnyUnwateredTile();
    EXPECT_EQ(third, m.GetFarmTileAt(3, 2));
    EXPECT_TRUE(third->currentlyTargeted);
    // A claimed cell may be chosen again; a watered one never.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y)
            if (m.GetFarmTileAt(x, y)->isDirt && !m.GetFarmTileAt(x, y)->locked) m.WaterTile(Vec2i(x, y));
    EXPECT_EQ(m.GetAnyUnwateredTile(), nullptr);
}

// A player's afternoon of building on the tiny farm, with scripted clicks: a path dragged out, a
// sprinkler placed and moved, then all of it marked and removed for a full refund. And what a
// new and a loaded farm's start-up gives the buildings already there.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Tilemap.h"
#include "tests/game/farm/BuildingFarm.h"

namespace {

using engine::Input;
using engine::InputScript;
using engine::Vec3;
using engine::Vec3i;

// What a cell holds, to compare the farm before and after.
struct CellState {
    bool occupied, detailed, dirt, water, covered;
    const BuildingData *ground, *floor, *building;
    bool operator==(const CellState&) const = default;
};

std::vector<CellState> Snapshot(BuildingFarm& b) {
    std::vector<CellState> cells;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y) {
            const auto c = b.Cell(x, y);
            const auto data = [](const auto& layer) { return layer ? layer->data : nullptr; };
            cells.push_back({c->isOccupied, c->isDetailed, c->isDirt, c->isWaterTile, c->isCovered, data(c->farmData),
                             data(c->floorData), data(c->buildingData)});
        }
    return cells;
}

// One frame with the pointer on the cell; the primary button as scripted; the placement as the
// click dispatch hands it on.
void Frame(BuildingFarm& b, int x, int y) {
    b.Step();
    b.Hover(x, y);
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    b.m().PlacePlantOrBuilding(Vec3i(x, y, 0), BuildingFarm::Centre(x, y), down, held, 0.02f);
}

TEST(BuildingScenario, APathAndAMovedSprinklerComeBackAsGold) {
    BuildingFarm b(300);
    const std::vector<CellState> start = Snapshot(b);

    // Drag a stone path over three empty owned cells.
    b.Choose("Stone Path");
    InputScript::PressMouse(0);
    Frame(b, 1, 1);
    Frame(b, 2, 1);
    Frame(b, 2, 1);
    Frame(b, 3, 1);
    InputScript::ReleaseMouse(0);
    Frame(b, 3, 1);
    EXPECT_EQ(b.m().GoldCurrency(), 300 - 12);
    for (int x : {1, 2, 3}) {
        EXPECT_TRUE(b.m().flooringTilemap->HasTile(Vec3i(x, 1, 0))) << x;
        EXPECT_EQ(b.Cell(x, 1)->floorData->data, BuildingFarm::Rec("Stone Path")) << x;
    }

    // Click a sprinkler onto a fourth cell.
    b.Choose("Sprinkler");
    InputScript::ClickMouse(0);
    Frame(b, 4, 1);
    EXPECT_EQ(b.m().GoldCurrency(), 300 - 12 - 60);
    ASSERT_TRUE(b.Cell(4, 1)->isOccupied);
    auto* sprinkler = b.Cell(4, 1)->buildRef->object().GetComponent<BuildingRef>();

    // Build mode: choose it, lift it, set it down beside.
    b.m().BuildModeButton();
    sprinkler->isSelectedForMove = true;
    b.Step(2);
    b.m().MoveBuilding();
    engine::SceneObject& marker = b.scene().CreateObject("Highlighter");
    b.m().highlighterObject = engine::Ref<engine::SceneObject>(marker);
    InputScript::ClickMouse(0);
    b.Step();
    marker.transform().SetPosition(BuildingFarm::Centre(4, 2));
    b.m().hoveredData = b.Cell(4, 2);
    b.m().mouseDelta = Vec3();
    EXPECT_TRUE(b.m().BuildMoveStep(BuildingFarm::Centre(4, 2), Vec3i(4, 2, 0)));
    EXPECT_FALSE(b.Cell(4, 1)->isOccupied);
    EXPECT_FALSE(b.Cell(4, 1)->buildingData);
    EXPECT_TRUE(b.Cell(4, 2)->isOccupied);
    EXPECT_EQ(b.Cell(4, 2)->buildingData->data, BuildingFarm::Rec("Sprinkler"));

    // Destruction mode: mark the area (its ground left alone) and remove all of it.
    b.m().DestructionModeButton();
    b.Step();
    b.m().SetDestructionLayerCheck(0);
    b.m().ap_startPos = Vec3i(1, 1, 0);
    b.m().ap_endPos = Vec3i(4, 2, 0);
    b.m().AddAllBuildingsInMarkedArea();
    EXPECT_EQ(b.m().destructionList.size(), 4u);
    b.m().DestroyAllBuildingsInDestructionList();
    b.Step();
    EXPECT_EQ(Snapshot(b), start);
    EXPECT_EQ(b.m().GoldCurrency(), 300);
    for (int x : {1, 2, 3}) EXPECT_FALSE(b.m().flooringTilemap->HasTile(Vec3i(x, 1, 0))) << x;
}

TEST(BuildingStartup, ANewFarmsDirtPondAndMarketCarryTheirRecords) {
    BuildingFarm b;
    EXPECT_EQ(b.Cell(2, 2)->farmData->data, BuildingFarm::Rec("Bag of Dirt")) << "wet dirt";
    EXPECT_EQ(b.Cell(3, 2)->farmData->data, BuildingFarm::Rec("Bag of Dirt"));
    EXPECT_EQ(b.Cell(5, 3)->farmData->data, BuildingFarm::Rec("Pond"));
    EXPECT_FALSE(b.Cell(1, 1)->farmData) << "grass holds nothing";
    const auto market = b.Cell(5, 1);
    EXPECT_EQ(market->buildingData->data, BuildingFarm::Rec("Storage"));
    EXPECT_EQ(market->buildingData->titleKey, "building.storage.title");
    ASSERT_EQ(b.m().markets.size(), 1u);
    EXPECT_EQ(b.m().markets[0]->GetComponent<BuildingRef>()->dataRef, b.m().storage);
    EXPECT_EQ(b.m().marketRef, b.m().storage);
    EXPECT_EQ(b.m().farm_Unwatered, BuildingFarm::Rec("Bag of Dirt")->buildingTile) << "one tile object per name";
}

TEST(BuildingStartup, ALoadedFarmKeepsItsRestoredKegAmongTheBuildings) {
    BuildingFarm b(0, TinyFarmOptions{.startFarm = false});
    Manager& m = b.m();
    // As a load restores the grid and its buildings before the start-up.
    m.SetTiles();
    engine::SceneObject* keg = m.CreateBuilding(b.Cell(1, 1), BuildingFarm::Rec("Keg"));
    ASSERT_NE(keg, nullptr);
    b.farm().Start(true);
    EXPECT_EQ(std::count(m.allBuildings.begin(), m.allBuildings.end(), engine::Ref<engine::SceneObject>(*keg)), 1);
    EXPECT_TRUE(b.Cell(1, 1)->isOccupied);
}

}  // namespace

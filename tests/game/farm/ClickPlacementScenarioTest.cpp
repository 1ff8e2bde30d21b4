// Placing with the pointer on the tiny farm, all input given as the player gives it: a click on
// dry dirt plants the seed in hand; a click puts the chosen sprinkler on grass and a drag lays a
// stone path; in build mode a click chooses the sprinkler, the move button lifts it and a click
// sets it down on the cell the pointer rests on.
#include <gtest/gtest.h>

#include "engine/platform/InputScript.h"
#include "engine/render/Tilemap.h"
#include "game/shared/PlantData.h"
#include "game/workers/ItemHeld.h"
#include "tests/game/farm/BuildingFarm.h"
#include "tests/game/farm/CropFarm.h"
#include "tests/game/farm/PointerFarm.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::Vec3i;

// The pointer onto the cell's centre, arriving with the next frame.
void PointAtCell(int x, int y) { PointerFarm::PointAt({x + 0.5f, y + 0.5f}); }

TEST(ClickPlacementScenario, ClicksPlantTheHeldSeedPlaceAndMoveTheChosenBuilding) {
    BuildingFarm b(300);
    Manager& m = b.m();
    b.Step();

    // A seed in hand, the pointer on dry dirt, a click: it is planted from the stack.
    const Item& wheatSeed = CropFarm::ItemById("wheat_seed");
    m.availableItemsForShop = {&wheatSeed};
    m.AddItems({ItemHeld{&wheatSeed, {}}}, true, 5);
    InputScript::Tap(KeyCode::E);
    PointAtCell(3, 2);
    b.Step();
    ASSERT_NE(m.plantToPlant, nullptr);
    ASSERT_TRUE(m.placable) << "dry dirt takes a seed";
    InputScript::ClickMouse(0);
    b.Step();
    EXPECT_EQ(b.Cell(3, 2)->cropData, &CropFarm::PlantNamed("Plant_Wheat"));
    EXPECT_EQ(m.plantToPlant->amountInStack, 4);
    EXPECT_EQ(m.GoldCurrency(), 300);

    // The sprinkler chosen (as the shop leaves it), a click on grass: placed and paid for once.
    b.Choose("Sprinkler");
    PointAtCell(1, 1);
    b.Step();
    ASSERT_TRUE(m.placable);
    InputScript::ClickMouse(0);
    b.Step(3);
    ASSERT_TRUE(b.Cell(1, 1)->isOccupied);
    EXPECT_EQ(b.Cell(1, 1)->buildingData->data, BuildingFarm::Rec("Sprinkler"));
    EXPECT_EQ(m.GoldCurrency(), 300 - 60);

    // A stone path dragged over three grass cells, one tile and one payment each.
    b.Choose("Stone Path");
    PointAtCell(1, 3);
    b.Step();
    InputScript::PressMouse(0);
    b.Step();
    PointAtCell(2, 3);
    b.Step(2);
    PointAtCell(3, 3);
    b.Step();
    InputScript::ReleaseMouse(0);
    b.Step();
    for (int x : {1, 2, 3}) {
        EXPECT_TRUE(m.flooringTilemap->HasTile(Vec3i(x, 3, 0))) << x;
        EXPECT_EQ(b.Cell(x, 3)->floorData->data, BuildingFarm::Rec("Stone Path")) << x;
    }
    EXPECT_EQ(m.GoldCurrency(), 300 - 60 - 12);

    // Build mode: a click chooses the sprinkler, its move button lifts it, a click sets it down
    // where the pointer rests; the cell it left is free again.
    m.buildingToPlace = nullptr;
    InputScript::Tap(KeyCode::M);
    PointAtCell(1, 1);
    b.Step();
    ASSERT_TRUE(m.buildMode);
    InputScript::ClickMouse(0);
    b.Step(3);
    auto* sprinkler = b.Cell(1, 1)->buildRef->object().GetComponent<BuildingRef>();
    ASSERT_TRUE(sprinkler->isSelectedForMove);
    ASSERT_EQ(m.buildMoveUI_Target, sprinkler);
    m.MoveBuilding();
    ASSERT_TRUE(m.buildMove_IsMoving);
    PointAtCell(2, 1);
    b.Step(30);
    InputScript::ClickMouse(0);
    b.Step();
    EXPECT_FALSE(m.buildMove_IsMoving);
    EXPECT_FALSE(b.Cell(1, 1)->isOccupied);
    EXPECT_FALSE(b.Cell(1, 1)->buildingData);
    ASSERT_TRUE(b.Cell(2, 1)->isOccupied);
    EXPECT_EQ(b.Cell(2, 1)->buildRef, &sprinkler->transform());
    EXPECT_EQ(sprinkler->transform().position(), BuildingFarm::Centre(2, 1));
    EXPECT_EQ(m.GoldCurrency(), 300 - 60 - 12) << "moving is free";
}

}  // namespace

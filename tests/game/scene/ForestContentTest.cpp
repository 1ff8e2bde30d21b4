// The scene's forest content is checked when the scene is built: a record that would break
// planting or felling the forest stops the build with an error naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/DrawOrder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/farm/Sign.h"
#include "game/scene/FarmContent.h"
#include "game/shared/PlantData.h"
#include "tests/game/TinyFarm.h"

namespace {

// Turns the check's exception into its text so that cases can be compared as strings. An empty
// result means the content passed; exceptions not derived from std::runtime_error go through to
// the test.
std::string FailureOf(const Manager& m) {
    try {
        CheckForestContent(m);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ForestContent, TheShippedForestPassesAndBrokenKindsAreNamed) {
    TinyFarm farm;
    Manager& m = farm.manager();
    EXPECT_EQ(FailureOf(m), "");

    // A copy of the list of pointers, used to put the manager back before each case and after the
    // last one.
    const std::vector<const PlantData*> shipped = m.forestPlants;
    // A full copy of a shipped kind, which has just passed the check, so the single change a case
    // makes is its only fault. The new name is the one the messages must contain.
    PlantData kind = *shipped[2];
    kind.name = "Tree_Broken";
    struct Case {
        const char* what;
        std::function<void(PlantData&)> breakIt;
        const char* fragment;
    };
    const Case cases[] = {
        {"producer", [](PlantData& p) { p.producer = true; }, "Tree_Broken: a forest kind must not produce or regrow"},
        {"regrows", [](PlantData& p) { p.regrowthStages = 1; }, "Tree_Broken: a forest kind must not produce or regrow"},
        {"regrows for ever", [](PlantData& p) { p.infiniteRegrow = true; }, "must not produce or regrow"},
        {"no trunk", [](PlantData& p) { p.treeTrunkSprite = nullptr; }, "Tree_Broken: a tree needs trunk and shadow pictures"},
        {"no shadow", [](PlantData& p) { p.treeShadowSprite = nullptr; }, "Tree_Broken: a tree needs trunk and shadow"},
        {"hop-back past the pictures",
         [](PlantData& p) { p.growthIndexToHopBackToOnProduce = static_cast<int>(p.growthSprites.size()); },
         "Tree_Broken: the hop-back picture"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that one fault does not carry over into the next.
        PlantData broken = kind;
        c.breakIt(broken);
        m.forestPlants = shipped;
        // The manager now points at a local that ends with this turn of the loop. The list is
        // therefore refilled before it is checked again, at the top of the next turn or by the
        // assign after the loop.
        m.forestPlants[2] = &broken;
        EXPECT_NE(FailureOf(m).find(c.fragment), std::string::npos) << c.what << ": " << FailureOf(m);
    }

    // Five sound kinds, one short of the six the check asks for, so the count is the only thing
    // wrong.
    m.forestPlants.assign(shipped.begin(), shipped.begin() + 5);
    EXPECT_NE(FailureOf(m).find("six or more kinds"), std::string::npos);

    // The kinds are made whole again first, so that the failure can come only from the tilemap,
    // which is left with a single forest tile.
    m.forestPlants = shipped;
    m.mainMenuTilemap->ClearAllTiles();
    m.mainMenuTilemap->SetTile(engine::Vec3i(0, 0, 0), m.forestTile);
    EXPECT_NE(FailureOf(m).find("main-menu tilemap"), std::string::npos);
}

TEST(ForestContent, TheSignStandsBelowTheStartingDirtsFirstColumn) {
    TinyFarm farm;
    const Sign* sign = farm.scene().FindFirst<Sign>();
    ASSERT_NE(sign, nullptr);
    const FarmLayout l = FarmLayout::Tiny();
    // One row below the dirt's lowest and in its first column: dirt starting at (2, 3) puts the
    // sign at (2, 2). No frame has been stepped, so the position must be set while the scene is
    // built.
    EXPECT_EQ(sign->startPos, engine::Vec3i(l.dirt.x, l.dirt.y - 1, 0));
    ASSERT_NE(sign->displayPlantRender.Get(), nullptr);
    EXPECT_NE(farm.manager().organicsItem.GetComponent<engine::SpriteRenderer>()->sprite(), nullptr);
}

// The crop picture is part of the sign: over its board, and hidden with it by what stands in
// front, such as the forest tree below.
TEST(ForestContent, TheSignsPictureDrawsWithTheSign) {
    TinyFarm farm;
    farm.Step();
    const Sign& sign = *farm.scene().FindFirst<Sign>();
    const engine::SpriteRenderer* picture = sign.displayPlantRender.Get();
    ASSERT_NE(picture->sprite(), nullptr) << "the forest tree at the column's top shows";
    const engine::SpriteRenderer* board = sign.object().GetComponent<engine::SpriteRenderer>();
    const FarmLayout l = FarmLayout::Tiny();
    // Two rows below the dirt is one row below the sign, so what grows there stands in front of
    // it.
    const engine::SpriteRenderer* front = farm.manager().GetFarmTileAt(l.dirt.x, l.dirt.y - 2)->objectRef.Get();
    ASSERT_NE(front, nullptr);
    std::vector<engine::DrawOrder::Entry> order;
    engine::DrawOrder::Of(farm.world()).Build(order);
    // Gives a renderer's place in the list, where a smaller number is drawn earlier and so lies
    // further back. One that is not in the list gets the list's length, which is past the last
    // entry.
    const auto at = [&](const engine::SpriteRenderer* r) {
        return std::find_if(order.begin(), order.end(), [r](const auto& e) { return e.renderer == r; }) - order.begin();
    };
    // Together the two checks fix the order as board, picture, tree. Between them the picture
    // cannot slip behind its board or show through the tree.
    EXPECT_LT(at(board), at(picture));
    EXPECT_LT(at(picture), at(front));
}

// The area tools played headless on the farm of a 4 x 3 field, all input given as the player
// gives it, at 1/60 s a frame: a planting rectangle bought up to the field's free cells; harvest
// marks put on, off and on over decoration-marked wheat the workers leave alone till it is
// marked, then harvest; a placed seed taken back; a pasture drawn and one refused inside it;
// and pergolas laid over an area.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/effects/LineRenderer.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Pasture.h"
#include "game/interface/AreaPlantRefHolder.h"
#include "game/shared/PlantData.h"
#include "tests/game/farm/AreaFarm.h"

namespace {

using engine::InputScript;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec2i;
using engine::Vec3;
using engine::Vec3i;

engine::SceneObject& UiChild(AreaFarm& a, const char* name) {
    return a.scene().FindRoot("Canvas")->transform().Find(name)->object();
}

}  // namespace

TEST(AreaToolsScenario, APlantingRectangleBuysTheMissingSeedsAndPlantsEveryFreeSoilCell) {
    AreaFarm a(9);
    const auto stack = a.HoldSeeds("wheat_seed", 2);
    a.m().CreateSeedObject(a.Cell(3, 3), &AreaFarm::PlantNamed("Plant_Wheat"), Vec3(3.5f, 3.5f, 0.0f), true, AreaFarm::kDt,
                           false, nullptr);
    a.HoverAt(6, 6);
    a.TapKey(KeyCode::P);
    ASSERT_TRUE(a.m().areaPlant);

    // From the field's lower-left corner to the grass beyond its upper-right one.
    a.PressAt(2, 2);
    a.DragTo(4, 3);
    a.DragTo(6, 5);
    a.ReleaseButton();
    ASSERT_TRUE(a.m().ap_confirmationPopup->activeSelf());
    EXPECT_EQ(a.m().ap_PopupRef->cost->text(), "Cost: <color=green>9</color>(1)<sprite=0>");
    EXPECT_EQ(a.m().AP_CheckForEmpty(), 11);
    a.TapKey(KeyCode::Return);
    EXPECT_FALSE(a.m().ap_waitingForConfirm);

    a.RunFor(2.5f);
    std::vector<Vec2i> field;
    for (int x = 2; x <= 5; ++x)
        for (int y = 2; y <= 4; ++y) field.emplace_back(x, y);
    EXPECT_EQ(a.CellsWithPlants(1, 1, 8, 12), field) << "a seed on each free soil cell and nowhere else";
    EXPECT_EQ(a.m().GoldCurrency(), 0);
    EXPECT_EQ(stack->amountInStack, 0);
    EXPECT_EQ(a.m().plantToPlant_CurrentInUseAmount, 0);
    EXPECT_FALSE(a.m().ap_confirmationPopup->activeSelf());
    EXPECT_FALSE(a.m().ap_markedArea->enabled());
}

TEST(AreaToolsScenario, MarksOverDecorationWheatGoOnOffAndOnAndTheWorkersHarvestWhatIsMarked) {
    AreaFarm a;
    a.HoverAt(6, 6);

    // The decoration drawer marks a corner of the field for the workers to leave alone.
    a.ClickControl(UiChild(a, "HUD/SubAreaButton"));
    a.ClickControl(a.m().subDragModeChildMenu->transform().Find("DecorationDrawerButton")->object());
    a.DragOver({2, 2}, {3, 3});
    a.HoverAt(6, 6);
    EXPECT_TRUE(a.Cell(2, 2)->isMarkedDecoration && a.Cell(3, 3)->isMarkedDecoration);
    EXPECT_TRUE(a.m().decorationMarkerTilemap->HasTile(Vec3i(3, 2, 0)));
    a.ClickControl(UiChild(a, "HUD/SubAreaButton"));
    ASSERT_FALSE(a.m().subAreaDragMode);

    // Ripe wheat on the marked corner, and on a cell beside it that the workers may take.
    const std::vector<Vec2i> corner = {{2, 2}, {2, 3}, {3, 2}, {3, 3}};
    for (const Vec2i c : corner) a.GrowRipeWheat(c.x, c.y);
    a.GrowRipeWheat(5, 3);
    const auto stocked = [&] {
        std::map<std::string, int> out;
        for (const auto& stack : a.m().inventory) out[stack->itemRef->Id] += stack->amountInStack;
        return out;
    };
    const auto runUntil = [&](const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / AreaFarm::kDt) && !done(); ++frame) a.Step();
        return done();
    };
    const int wheatAtStart = stocked()["wheat"];
    ASSERT_TRUE(runUntil([&] { return !a.Cell(5, 3)->isPlanted && stocked()["wheat"] > wheatAtStart; }, 120.0f))
        << "the unmarked wheat is harvested and stocked";
    a.RunFor(3.0f);
    for (const Vec2i c : corner)
        EXPECT_TRUE(a.Cell(c.x, c.y)->isPlanted && a.Cell(c.x, c.y)->isHarvestable)
            << c.x << "," << c.y << ": ripe decoration wheat is left standing";

    a.HoldSeeds("wheat_seed", 3);
    a.TapKey(KeyCode::P);
    const auto marked = [&] {
        int n = 0;
        for (const Vec2i c : corner) {
            const Manager::FarmTileData& cell = *a.Cell(c.x, c.y);
            const engine::SceneObject* mark = cell.HarvestMark.Get();
            const bool shown = mark && mark->activeSelf();
            EXPECT_EQ(shown, cell.isMarkedForHarvest) << c.x << "," << c.y << ": the mark shows its cell's state";
            n += cell.isMarkedForHarvest ? 1 : 0;
        }
        return n;
    };
    a.DragOver({2, 2}, {3, 3}, 1);
    EXPECT_EQ(marked(), 4);
    EXPECT_EQ(a.m().ap_markedArea->startColor(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    a.DragOver({3, 3}, {2, 2}, 1);
    EXPECT_EQ(marked(), 0);

    // A placed seed under a secondary drag goes back into stock (the harvests may have stocked
    // seeds of their own by now, in a stack of their own).
    const int seedsBefore = stocked()["wheat_seed"];
    a.m().CreateSeedObject(a.Cell(5, 4), &AreaFarm::PlantNamed("Plant_Wheat"), Vec3(5.5f, 4.5f, 0.0f), true, AreaFarm::kDt,
                           false, nullptr);
    a.DragOver({5, 4}, {5, 4}, 1);
    a.Step();
    EXPECT_EQ(stocked()["wheat_seed"], seedsBefore + 1);
    EXPECT_EQ(a.Cell(5, 4)->objectRef, nullptr);
    EXPECT_TRUE(a.m().IsPlantable(a.Cell(5, 4).get()));

    // Marked a third time: the workers harvest each and carry the crop into storage, one to two
    // wheat and up to one seed a crop.
    std::map<std::string, int> before = stocked();
    a.DragOver({2, 2}, {3, 3}, 1);
    EXPECT_EQ(marked(), 4);
    const auto harvested = [&] {
        for (const Vec2i c : corner)
            if (a.Cell(c.x, c.y)->isPlanted) return false;
        return true;
    };
    ASSERT_TRUE(runUntil([&] { return harvested() && stocked()["wheat"] >= before["wheat"] + 4; }, 120.0f))
        << "wheat stocked: " << stocked()["wheat"] - before["wheat"];
    // What is still lying about is carried in once the workers are free.
    EXPECT_TRUE(runUntil([&] { return a.m().itemsToCarry.empty(); }, 60.0f));
    std::map<std::string, int> after = stocked();
    EXPECT_LE(after["wheat"] - before["wheat"], 8);
    EXPECT_GE(after["wheat_seed"] - before["wheat_seed"], 0);
    EXPECT_LE(after["wheat_seed"] - before["wheat_seed"], 4);
    EXPECT_EQ(marked(), 0) << "a harvested crop loses its mark";
}

TEST(AreaToolsScenario, APastureDrawnOverFourByFourCellsFadesAndOneWithACornerInsideIsRefused) {
    AreaFarm a;
    a.HoverAt(6, 6);
    a.ClickControl(UiChild(a, "HUD/SubAreaButton"));
    a.ClickControl(a.m().subDragModeChildMenu->transform().Find("PastureDrawerButton")->object());
    a.PressAt(2, 8);
    a.DragTo(4, 10);
    a.DragTo(5, 11);
    a.ReleaseButton();
    a.HoverAt(7, 6);
    ASSERT_EQ(a.m().pastures.size(), 1u);
    Pasture& pasture = *a.m().pastures[0];
    EXPECT_EQ(pasture.idealAnimalAmount, 2);
    for (const Vec2i corner : {Vec2i(2, 8), Vec2i(5, 8), Vec2i(2, 11), Vec2i(5, 11)})
        EXPECT_EQ(a.m().pastureMarkerTilemap->GetTile(Vec3i(corner.x, corner.y, 0)), a.m().pastureMarkerTile.get());
    EXPECT_EQ(pasture.pastureOutline->startColor().a, 1.0f);
    a.RunFor(0.9f);
    EXPECT_EQ(pasture.pastureOutline->startColor().a, 1.0f) << "shown for a second";
    a.RunFor(0.6f);
    EXPECT_EQ(pasture.pastureOutline->startColor().a, 0.0f) << "faded after about 1.4 s";

    a.DragOver({4, 10}, {7, 12});
    a.HoverAt(6, 6);
    EXPECT_EQ(a.m().pastures.size(), 1u);
    EXPECT_EQ(a.MessageKey(), "error.withinotherpasture");
}

TEST(AreaToolsScenario, PergolasLaidOverAnAreaArePaidOnceEach) {
    AreaFarm a(100);
    a.Choose("Pergola");
    a.m().placingPergola = true;
    a.HoverAt(6, 6);
    a.PressAt(2, 7);
    a.DragTo(4, 8);
    int preview = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 14; ++y) preview += a.m().overlayTilemap->HasTile(Vec3i(x, y, 0)) ? 1 : 0;
    EXPECT_EQ(preview, 6);
    a.ReleaseButton();
    for (int x = 2; x <= 4; ++x)
        for (int y = 7; y <= 8; ++y) EXPECT_TRUE(a.m().pergolaTilemap->HasTile(Vec3i(x, y, 0))) << x << "," << y;
    EXPECT_EQ(a.m().GoldCurrency(), 100 - 6 * 8);
    a.DragOver({4, 8}, {5, 8});
    EXPECT_EQ(a.m().GoldCurrency(), 100 - 7 * 8);
    EXPECT_EQ(a.m().overlayTilemap->tileCount(), 0);
}

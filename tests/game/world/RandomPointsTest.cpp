// Random cells and points on the farm: pastures, the dirt area and its rounding, the whole grid,
// and spawn points just outside the view.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/math/Random.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/math/Vec3i.h"
#include "engine/render/Camera.h"
#include "game/farm/FarmTileData.h"
#include "game/farm/Manager.h"
#include "game/farm/Pasture.h"
#include "game/shared/BuildingData.h"
#include "tests/game/TinyFarm.h"

using engine::Vec3i;

namespace {

// A tiny farm whose grid reaches into negative cells: x −5..6, y −4..7.
FarmLayout WideLayout() {
    FarmLayout l = FarmLayout::Tiny();
    l.farm = {-5, -4, 12, 12};
    return l;
}

// Only the given cells are dirt.
void DirtOnly(Manager& m, std::initializer_list<engine::Vec2i> cells) {
    for (const auto& tile : m.tileData) {
        if (tile) tile->isDirt = false;
    }
    for (const engine::Vec2i c : cells) m.GetFarmTileAt(c.x, c.y)->isDirt = true;
    m.farmAreaStale = true;
}

// The furthest cell right that 400 draws of the dirt area reach.
int FurthestRight(Manager& m) {
    int x = -100;
    for (int i = 0; i < 400; ++i) x = std::max(x, m.GetRandomPointInPlotArea(true, Vec3i()).x);
    return x;
}

}  // namespace

TEST(RandomPoints, PastureDrawsStopBeforeTheUpperCorner) {
    TinyFarm farm;
    Pasture pasture;
    pasture.bottomLeft = {2, 3};
    pasture.topRight = {5, 6};
    for (int i = 0; i < 400; ++i) {
        const Vec3i p = farm.manager().GetRandomPointInPastureArea(pasture);
        EXPECT_TRUE(p.x >= 2 && p.x <= 4 && p.y >= 3 && p.y <= 5 && p.z == 0) << p.x << "," << p.y;
    }
    // A one-cell-wide pasture has no range to draw from: its corner.
    pasture.topRight = {2, 3};
    EXPECT_EQ(farm.manager().GetRandomPointInPastureArea(pasture), Vec3i(2, 3, 0));
}

TEST(RandomPoints, DirtAreaBoundsAndPlotPoints) {
    TinyFarm farm({.layout = WideLayout()});
    Manager& m = farm.manager();
    DirtOnly(m, {{-3, -2}, {4, 5}, {0, 1}});
    m.CalculateFarmArea();
    EXPECT_EQ(m.farmAreaXBounds, engine::Vec2(-3.0f, 5.0f));
    EXPECT_EQ(m.farmAreaYBounds, engine::Vec2(-2.0f, 6.0f));
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const Vec3i p = m.GetRandomPointInPlotArea(i % 2 == 0, Vec3i(9, 9, 9));
        ASSERT_TRUE(p.x >= -4 && p.x <= 6 && p.y >= -3 && p.y <= 7 && p.z == 0) << p.x << "," << p.y;
        sawLow = sawLow || p.x == -4;
        sawHigh = sawHigh || p.x == 6;
    }
    EXPECT_TRUE(sawLow && sawHigh);

    // Halves go to the even neighbour.
    struct Case {
        float draw;
        int cell;
    };
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{0.4f, 0}}) {
        engine::ScriptedRandom random(1);
        random.PushFloat(c.draw).PushFloat(c.draw);
        engine::ScopedRandomSource scoped(random);
        EXPECT_EQ(m.GetRandomPointInPlotArea(false, Vec3i()), Vec3i(c.cell, c.cell, 0)) << c.draw;
    }
}

TEST(RandomPoints, NoDirtKeepsTheSentinelButDrawsOnTheGrid) {
    TinyFarm farm;
    Manager& m = farm.manager();
    DirtOnly(m, {});
    m.CalculateFarmArea();
    EXPECT_EQ(m.farmAreaXBounds, engine::Vec2(999999999.0f, 1000000000.0f));
    EXPECT_EQ(m.farmAreaYBounds, engine::Vec2(999999999.0f, 1000000000.0f));
    // The tiny farm's debug map covers cells 0..7 x 0..5.
    for (int i = 0; i < 400; ++i) {
        for (const Vec3i p : {m.GetRandomPointInPlotArea(true, Vec3i()), m.GetRandomPointInPlotmereArea()}) {
            ASSERT_TRUE(p.x >= 0 && p.x <= 7 && p.y >= 0 && p.y <= 5 && p.z == 0) << p.x << "," << p.y;
        }
    }
}

TEST(RandomPoints, TheDirtAreaIsFoundAnewOnceSoilIsLaidOrTakenAway) {
    TinyFarm farm;
    Manager& m = farm.manager();
    // The tiny farm's soil is cells 2 and 3 of its row: draws reach x 5 at most.
    EXPECT_EQ(FurthestRight(m), 5);
    // A bag of dirt on the far side of the clearing widens the area.
    const BuildingData* dirt = engine::Content::Shared().Find<BuildingData>("Buildings", "Bag of Dirt");
    ASSERT_NE(dirt, nullptr);
    m.PlaceBuilding(*m.GetFarmTileAt(6, 4), dirt, true, true);
    ASSERT_TRUE(m.GetFarmTileAt(6, 4)->isDirt);
    EXPECT_EQ(FurthestRight(m), 8);
    // Taken away again, the area shrinks back.
    m.RemoveFarmTile(*m.GetFarmTileAt(6, 4), dirt, false);
    ASSERT_FALSE(m.GetFarmTileAt(6, 4)->isDirt);
    EXPECT_EQ(FurthestRight(m), 5);
}

TEST(RandomPoints, OffScreenPointsNeverLieInTheView) {
    TinyFarm farm;
    const engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    for (int i = 0; i < 4000; ++i) {
        const engine::Vec3 v = cam->WorldToViewportPoint(farm.manager().GetOffScreenPosition());
        const bool inside = v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
        ASSERT_FALSE(inside) << v.x << "," << v.y;
        ASSERT_TRUE(v.x >= -0.1001f && v.x <= 1.1001f && v.y >= -0.1001f && v.y <= 1.1001f) << v.x << "," << v.y;
    }
}

// The beehive's range overlay (its square, outline, ring and pollen shares) and its panel: the
// fade, one panel open at a time, the side panel's slide, the counter-scaling and the bee
// pictures crawling over the bought frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/FarmTileData.h"
#include "game/production/BeeUIWiggle.h"
#include "game/production/HoneyPercentDisplayer.h"
#include "game/shared/PlantData.h"
#include "tests/game/production/HiveFarm.h"

namespace {

const PlantData* PlantNamed(const char* name) {
    return engine::Content::Shared().Find<PlantData>("Plants", name);
}

// Writes the planted state straight into the cell, without building a crop object; a null name
// clears the cell. The assertion on a missing cell ends this helper but not the test that called
// it.
void Plant(Manager& m, int x, int y, const char* plant) {
    const auto& tile = m.GetFarmTileAt(x, y);
    ASSERT_TRUE(tile);
    tile->isPlanted = plant != nullptr;
    tile->cropData = plant ? PlantNamed(plant) : nullptr;
}

// The bees held still, at home or away, once their first trips have been sent off.
void HoldBeesAt(HiveFarm& f, bool home) {
    // A switched-off bee no longer flies, so it cannot change insideHive again. The flag is
    // written after the half second, when the trips already sent off can no longer overwrite it.
    for (const auto& bee : f.hive.bees) bee->object().SetActive(false);
    f.Run(0.5f);
    for (const auto& bee : f.hive.bees) bee->insideHive = home;
}

HoneyPercentDisplayer& Overlay(HiveFarm& f) {
    // The overlay is asked for first and its pointer read afterwards; the order matters because
    // the pointer is followed at once.
    f.hive.CheckBeehiveUIStuff(true);
    return engine::Deref(f.hive.honeyPercentDisplayer.Get(), "the hive's overlay");
}

}  // namespace

TEST(BeehiveOverlay, SquaresCountOnlyCellsOfTheGridButTheOutlineSpansThemAll) {
    for (const int range : {3, 7}) {
        SCOPED_TRACE(range);
        HiveFarm f;
        HoneyPercentDisplayer& o = Overlay(f);
        const engine::Vec3i c(3, 2, 0);
        // The third argument is the square's full width less the middle cell, twice the range: 6
        // for a range of 3.
        o.CheckOnTiles(c, true, 2 * range, false);
        int onGrid = 0;
        for (int x = c.x - range; x <= c.x + range; ++x)
            for (int y = c.y - range; y <= c.y + range; ++y)
                onGrid += f.m().GetFarmTileAt(x, y) ? 1 : 0;
        EXPECT_EQ(static_cast<int>(o.scannedTiles.size()), onGrid);
        // Guards the test itself: if the whole square lay on the grid, the count above would prove
        // nothing about cells off it.
        EXPECT_LT(onGrid, (2 * range + 1) * (2 * range + 1)) << "part of the square lies off the grid";
        // A cell reaches from its coordinate to the next one, so the far side needs one more. With
        // range 3 round (3, 2) the outline runs from (0, -1) to (7, 6), 7 units wide, the same as
        // the ring's 2 * 3 + 1.
        const float lo = static_cast<float>(-range), hi = static_cast<float>(range + 1);
        const engine::Vec3 corners[] = {{3 + lo, 2 + lo, 0}, {3 + hi, 2 + lo, 0}, {3 + hi, 2 + hi, 0}, {3 + lo, 2 + hi, 0}};
        ASSERT_EQ(o.lineRenderer->positionCount(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(o.lineRenderer->GetPosition(i), corners[i]) << i;
        // Placing snaps the ring to the square at once.
        EXPECT_EQ(o.radiusParticles->shape.scale, engine::Vec3(2.0f * range + 1, 0, 2.0f * range + 1));
    }
}

TEST(BeehiveOverlay, SharesRoundHalfToEvenAndAKindGoneFromRangeKeepsItsLineAtZero) {
    HiveFarm f(3, 3);
    // Only the test's crops: the forest's trees round the farm are taken out.
    const engine::Box3i bounds = f.m().farmTilemap->cellBounds();
    // Positions without a cell are skipped, since Plant fails an assertion on them.
    for (int x = bounds.position.x; x < bounds.position.x + bounds.size.x; ++x)
        for (int y = bounds.position.y; y < bounds.position.y + bounds.size.y; ++y)
            if (f.m().GetFarmTileAt(x, y)) Plant(f.m(), x, y, nullptr);
    // Eight planted cells round the hive: four wheat, three wildflowers and an oak.
    const std::pair<int, int> cells[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};
    const char* plants[] = {"Plant_Wheat", "Plant_Wheat", "Plant_Wheat", "Plant_Wheat",
                            "Plant_Wildflower", "Plant_Wildflower", "Plant_Wildflower", "Tree_Oak"};
    for (int i = 0; i < 8; ++i) Plant(f.m(), cells[i].first, cells[i].second, plants[i]);
    HoneyPercentDisplayer& o = Overlay(f);
    ASSERT_EQ(o.textsToDisplay.size(), 3u);
    // Of eight plants, four are 50%. Three are 37.5% and one is 12.5%, both exactly half way: they
    // go to the even neighbours, 38 and 12. Rounding halves up would give 13 for the last.
    EXPECT_EQ(o.textsToDisplay[0]->text(), "<sprite=2> 50%");
    EXPECT_EQ(o.textsToDisplay[1]->text(), "<sprite=0> 38%");
    EXPECT_EQ(o.textsToDisplay[2]->text(), "<sprite=1> 12%");
    EXPECT_EQ(o.textsToDisplay[2]->color(), o.textColorFull);
    // The oak harvested: its line stays, at 0 in the low colour.
    Plant(f.m(), 4, 2, nullptr);
    // Changing a cell does not redraw the overlay, so it is asked for again before the texts are
    // read.
    f.hive.CheckBeehiveUIStuff(true);
    EXPECT_EQ(o.textsToDisplay[2]->text(), "<sprite=1> 0%");
    EXPECT_EQ(o.textsToDisplay[2]->color(), o.textColorLow);
    // Nothing planted: every line at 0 in the low colour.
    for (const auto& [x, y] : cells) Plant(f.m(), x, y, nullptr);
    f.hive.CheckBeehiveUIStuff(true);
    for (const auto& text : o.textsToDisplay) {
        // The space before the 0 matters: "50%" also ends in "0%", but does not contain " 0%".
        EXPECT_NE(text->text().find(" 0%"), std::string::npos) << text->text();
        EXPECT_EQ(text->color(), o.textColorLow);
    }
    f.hive.CheckBeehiveUIStuff(false);
    EXPECT_FALSE(o.object().activeSelf());
}

TEST(BeehiveOverlay, TheHoverOutlineGrowsFromHalfACellInsideOntoItsCornersAndScale) {
    HiveFarm f;
    HoneyPercentDisplayer& o = Overlay(f);
    const int radius = 2 * (f.hive.lvl + f.hive.baseRange);
    const auto targets = o.storedTargetLineRendererPositions;
    // Corner 0 is the lower left and corner 2 the upper right, so moving inside means adding half
    // a cell to the one and taking it from the other.
    EXPECT_EQ(o.lineRenderer->GetPosition(0), targets[0] + engine::Vec3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(o.lineRenderer->GetPosition(2), targets[2] - engine::Vec3(0.5f, 0.5f, 0.0f));
    // The ring starts half a unit short of its final radius + 1, which for a radius of twice the
    // range is the square's width.
    EXPECT_EQ(o.radiusParticles->shape.scale.x, radius + 0.5f);
    f.Run(2.0f);
    EXPECT_FALSE(o.lineRendPolish.IsRunning());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(o.lineRenderer->GetPosition(i), targets[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(o.radiusParticles->shape.scale, engine::Vec3(radius + 1.0f, 0.0f, radius + 1.0f));
}

TEST(BeehivePanel, OpeningOneClosesTheOtherAndItFadesAtTenAlphaASecond) {
    HiveFarm f;
    Beehive& b = f.Put<Beehive>("Beehive", 5, 4);
    Beehive& a = f.hive;
    // At 10 alpha a second a frame of 0.025 s moves the fade by 0.25, so two frames give 0.5 and
    // four finish it. The 8 frames given to the first panel are more than enough.
    f.b.farm().world().SetFrameSeconds(0.025);
    EXPECT_TRUE(a.hoverUI->activeSelf());
    EXPECT_FALSE(a.group->object().activeSelf());
    b.EnableUI();
    f.b.Step(8);
    EXPECT_EQ(b.group->alpha(), 1.0f);
    EXPECT_FALSE(b.hoverUI->activeSelf());
    a.EnableUI();
    EXPECT_TRUE(a.uIEnabled);
    EXPECT_FALSE(b.uIEnabled);
    EXPECT_TRUE(b.hoverUI->activeSelf()) << "B's hint is back";
    // The closing panel stops taking input at once, while it is still visible. Its object stays
    // active through the fade and is switched off when the alpha reaches 0.
    EXPECT_FALSE(b.group->interactable());
    f.b.Step(2);
    EXPECT_NEAR(a.group->alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(b.group->alpha(), 0.5f, 1e-5f);
    EXPECT_TRUE(a.group->object().activeSelf());
    f.b.Step(2);
    EXPECT_EQ(a.group->alpha(), 1.0f);
    EXPECT_EQ(b.group->alpha(), 0.0f);
    EXPECT_FALSE(b.group->object().activeSelf());
}

TEST(BeehivePanel, TheSidePanelSlidesAtEachLevelAndClosingSlidesItBack) {
    struct Case {
        int lvl;
        float out, in;  // the slid value out and back
    };
    // At level 0 the panel grows in height from 36 to 78. At the two higher levels a side panel
    // moves in x from 65 to 1, so there the value falls as it slides out.
    for (const Case c : {Case{0, 78.0f, 36.0f}, Case{1, 1.0f, 65.0f}, Case{2, 1.0f, 65.0f}}) {
        SCOPED_TRACE(c.lvl);
        HiveFarm f;
        // The slide steps 0.02 s a frame.
        f.b.farm().world().SetFrameSeconds(0.02);
        f.hive.lvl = c.lvl;
        f.hive.CheckHiveStuff();
        // Level 0 has no entry in slideUIs, so the higher levels look theirs up one lower: level 1
        // uses entry 0.
        auto value = [&] {
            if (c.lvl == 0) return static_cast<engine::RectTransform&>(f.hive.beeHiveUIs[0]->transform()).sizeDelta().y;
            return f.hive.slideUIs[static_cast<std::size_t>(c.lvl - 1)]->anchoredPosition().x;
        };
        EXPECT_EQ(value(), c.in);
        f.hive.EnableUI();
        f.hive.SlideOutUI();
        // Three frames are 0.06 s, by which time more than half the way must be done. The 12 after
        // them make 0.3 s in all, and the value must then be exactly at its end.
        f.b.Step(3);
        EXPECT_GT(std::abs(value() - c.in), 0.5f * std::abs(c.out - c.in)) << "eased out: past half way early";
        f.b.Step(12);
        EXPECT_EQ(value(), c.out);
        // Closing the panel slides it back.
        f.hive.EnableUI();
        // A second EnableUI on an open panel closes it, and that also takes back the slide without
        // a call of its own.
        EXPECT_FALSE(f.hive.slidOutUI);
        f.b.Step(15);
        EXPECT_EQ(value(), c.in);
    }
}

TEST(BeehivePanel, ThePanelKeepsItsScaleWhileTheHiveSquashes) {
    HiveFarm f;
    f.hive.transform().SetLocalScale(engine::Vec3(1.25f, 0.8f, 1.0f));
    f.Run(0.1f);
    // The panel's scale is the inverse of the hive's on each axis, so the product stays 1: 1.25 is
    // met by 0.8, and 0.8 by 1.25. The hive's scale is read back after the run, as it may have
    // moved on since it was set.
    const engine::Vec3 s = f.hive.antiScaleTransform->localScale();
    const engine::Vec3 h = f.hive.transform().localScale();
    EXPECT_FLOAT_EQ(s.x, 1.0f / h.x);
    EXPECT_FLOAT_EQ(s.y, 1.0f / h.y);
}

TEST(BeehivePanel, EveryBeeGetsAPictureAtOnceOnABoughtFrameOfItsLevel) {
    HiveFarm f;
    f.hive.lvl = 2;
    f.hive.CheckHiveStuff();
    ASSERT_EQ(f.hive.bees.size(), 5u);
    // The pictures follow insideHive, so the bees are held at home; otherwise one flying out would
    // hide its picture during the checks.
    HoldBeesAt(f, true);
    f.Run(0.1f);
    ASSERT_EQ(f.hive.beeInHive.size(), 5u) << "all five at once";
    f.Run(0.1f);
    // One bought frame: every picture sits right after frame 0.
    const auto& frame0 = f.hive.CurrentFrames()[0].frameObj->transform();
    for (const Beehive::BeeInHive& e : f.hive.beeInHive) {
        EXPECT_TRUE(e.beeOb->activeSelf());
        EXPECT_EQ(e.wiggleScriptScr->frameTransform.Get(), &frame0);
        // The picture is a sibling of the frame, not its child, so its position and the frame's
        // are measured in the same space.
        EXPECT_EQ(e.beeOb->transform().parent(), frame0.parent());
        EXPECT_EQ(e.wiggleScriptScr->lvlEnabledWithin, 2);
    }
    // Away, a picture hides; a level change moves a picture still shown onto the new level.
    f.hive.bees[0]->insideHive = false;
    f.Run(0.1f);
    // The picture is hidden but its entry stays in the list, so index 1 below still means the
    // second bee.
    EXPECT_FALSE(f.hive.beeInHive[0].beeOb->activeSelf());
    f.hive.lvl = 1;
    f.hive.CheckHiveStuff();
    f.Run(0.1f);
    const auto& level1 = f.hive.CurrentFrames()[0].frameObj->transform();
    // The second bee is checked, as the first is away and its picture is not shown.
    EXPECT_EQ(f.hive.beeInHive[1].beeOb->transform().parent(), level1.parent());
    EXPECT_EQ(f.hive.beeInHive[1].wiggleScriptScr->lvlEnabledWithin, 1);
}

TEST(BeeUIWiggle, ThePictureStaysInItsAreaTheMaximumEdgeOutAndTurnsRoundAtTheEdge) {
    HiveFarm f;
    f.hive.lvl = 1;
    f.hive.CheckHiveStuff();
    HoldBeesAt(f, true);
    f.hive.EnableUI();
    f.Run(0.3f);
    BeeUIWiggle& w = *f.hive.beeInHive[0].wiggleScriptScr;
    const engine::Rect r = w.movementBounds;
    ASSERT_GT(r.width, 0.0f);
    // The movement area is given relative to the frame, so the frame's position is added when a
    // picture is placed and taken off again when it is read.
    const engine::Vec2 frame = w.frameTransform->anchoredPosition();
    struct Case {
        const char* name;
        engine::Vec2 at;  // relative to the frame
        float heading;    // 0 up, 90 left
        bool turned;
    };
    // The two edge cases start 0.001 inside, so a small move carries the picture to the edge. The
    // maximum edge already counts as outside, so touching the top is enough to turn it round.
    const Case cases[] = {
        {"inside, heading up", r.center(), 0.0f, false},
        {"onto the top edge, which is out", {r.center().x, r.yMax() - 0.001f}, 0.0f, true},
        {"across the left edge", {r.xMin() + 0.001f, r.center().y}, 90.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both headings are set, so no turn left from the case before can bend the path.
        w.currentDirection = w.targetDirection = c.heading;
        w.rectTransform->SetAnchoredPosition(frame + c.at);
        f.Run(0.1f);
        const engine::Vec2 rel = w.rectTransform->anchoredPosition() - frame;
        EXPECT_GE(rel.x, r.xMin());
        EXPECT_LE(rel.x, r.xMax());
        EXPECT_GE(rel.y, r.yMin());
        EXPECT_LE(rel.y, r.yMax());
        // Turning round adds 180 degrees and keeps the result below 360: 0 becomes 180 and 90
        // becomes 270. The target heading changes, and the picture is held inside the area
        // meanwhile.
        EXPECT_FLOAT_EQ(w.targetDirection, c.turned ? std::fmod(c.heading + 180.0f, 360.0f) : c.heading);
    }
    // The axes are clamped apart from each other: x = 100 comes back to the right edge and y =
    // -100 up to the bottom one.
    EXPECT_EQ(BeeUIWiggle::ClampToRect(engine::Vec2(100, -100), r), engine::Vec2(r.xMax(), r.yMin()));
}

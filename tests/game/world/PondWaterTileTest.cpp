// The pond's water as authored: each cell of a shape shows its bank piece, turned or mirrored to
// face the sides without water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Vec4.h"
#include "engine/render/Grid.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Tilemap.h"
#include "game/scene/GameArt.h"
#include "game/world/RuleTileRecord.h"

using engine::Vec3i;

namespace {

using Axes = std::pair<Vec3i, Vec3i>;  // where the cell's transform sends x and y
// Applies the matrix to the unit x and y vectors. Their w is 0, so any translation drops out and
// only turn, mirror and scale remain. Rounding to whole numbers lets a quarter turn compare
// exactly despite float noise: a clockwise one gives (0,-1,0) for x and (1,0,0) for y.
Axes AxesOf(const engine::Matrix4x4& m) {
    auto round = [](engine::Vec4 v) { return Vec3i{int(std::lround(v.x)), int(std::lround(v.y)), int(std::lround(v.z))}; };
    return {round(m * engine::Vec4(1, 0, 0, 0)), round(m * engine::Vec4(0, 1, 0, 0))};
}
const Axes kPlain{{1, 0, 0}, {0, 1, 0}};
const Axes kMirrored{{-1, 0, 0}, {0, 1, 0}};
// Turns an upright piece onto its side: what pointed down now points left. So pond_End, plain at
// the top of the L with water below it, is expected turned at (2,0), where the water lies to its
// left.
const Axes kQuarterClockwise{{0, -1, 0}, {1, 0, 0}};

// For pond_Water the axes are left empty and not compared, since two results are accepted there.
struct Piece {
    Vec3i cell;
    const char* sprite;
    Axes axes;
};
// The expected list may cover only some of the cells: the 3 x 3 without its top left checks two of
// eight.
struct Shape {
    const char* name;
    std::vector<Vec3i> cells;
    std::vector<Piece> expected;
};

TEST(PondWaterTile, EveryCellOfAShapeShowsItsBankPiece) {
    // The registry is global, so an earlier test in the same process may have filled it; the
    // atlases are loaded only when it is empty.
    if (engine::SpriteRegistry::Global().atlases().empty()) GameArt::LoadAtlases();
    const auto tile = RuleTileRecord::Named("PondWater", "the test");
    // y grows upwards, so y = 2 is the top row of a 3 x 3. Diagonals count too: the centre (1,1)
    // keeps all four side neighbours when (0,2) is missing, yet changes from pond_Water to
    // pond_Inner.
    const Shape shapes[] = {
        {"one cell", {{0, 0, 0}}, {{{0, 0, 0}, "pond_Lone", kPlain}}},
        {"2 x 2",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
         {{{0, 1, 0}, "pond_CornerTop", kPlain},
          {{1, 1, 0}, "pond_CornerTop", kMirrored},
          {{0, 0, 0}, "pond_CornerBottom", kPlain},
          {{1, 0, 0}, "pond_CornerBottom", kMirrored}}},
        {"3 x 3",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}},
         {{{0, 2, 0}, "pond_CornerTop", kPlain},
          {{1, 2, 0}, "pond_EdgeTop", kPlain},
          {{2, 2, 0}, "pond_CornerTop", kMirrored},
          {{0, 1, 0}, "pond_EdgeSide", kPlain},
          {{1, 1, 0}, "pond_Water", {}},
          {{2, 1, 0}, "pond_EdgeSide", kMirrored},
          {{0, 0, 0}, "pond_CornerBottom", kPlain},
          {{1, 0, 0}, "pond_EdgeBottom", kPlain},
          {{2, 0, 0}, "pond_CornerBottom", kMirrored}}},
        {"3 x 3 without its top left",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {2, 2, 0}},
         {{{1, 1, 0}, "pond_Inner", kPlain}, {{1, 2, 0}, "pond_CornerTop", kPlain}}},
        {"an L",
         {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {2, 0, 0}},
         {{{0, 2, 0}, "pond_End", kPlain},
          {{0, 1, 0}, "pond_Strip", kPlain},
          {{0, 0, 0}, "pond_CornerBottom", kPlain},
          {{1, 0, 0}, "pond_Strip", kQuarterClockwise},
          {{2, 0, 0}, "pond_End", kQuarterClockwise}}},
        {"a ring",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}},
         {{{0, 2, 0}, "pond_CornerTop", kPlain},
          {{1, 2, 0}, "pond_Strip", kQuarterClockwise},
          {{2, 2, 0}, "pond_CornerTop", kMirrored},
          {{0, 1, 0}, "pond_Strip", kPlain},
          {{2, 1, 0}, "pond_Strip", kPlain},
          {{0, 0, 0}, "pond_CornerBottom", kPlain},
          {{1, 0, 0}, "pond_Strip", kQuarterClockwise},
          {{2, 0, 0}, "pond_CornerBottom", kMirrored}}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // A new world for each shape keeps the previous shape's water from counting as a
        // neighbour.
        engine::TestWorld world;
        engine::SceneObject& gridOb = world.scene().CreateObject("Grid");
        gridOb.AddComponent<engine::Grid>();
        engine::Tilemap& map = world.scene().CreateObject("Water", &gridOb).AddComponent<engine::Tilemap>();
        // All cells are painted before any is read, because a later neighbour changes an earlier
        // cell's piece: (0,0) of the 2 x 2 starts out alone and must end as pond_CornerBottom.
        for (Vec3i c : shape.cells) map.SetTile(c, tile);
        for (const Piece& p : shape.expected) {
            SCOPED_TRACE(testing::Message() << "cell " << p.cell.x << ", " << p.cell.y);
            // Must be fatal, as the next line dereferences the sprite.
            ASSERT_TRUE(map.GetSprite(p.cell));
            EXPECT_EQ(map.GetSprite(p.cell)->name(), p.sprite);
            const Axes axes = AxesOf(map.GetTransformMatrix(p.cell));
            // Open water is mirrored or not by the cell's noise; the banks never are at random.
            if (std::string(p.sprite) == "pond_Water") {
                // Only x may flip here; a turned or upside-down open cell fails.
                EXPECT_TRUE(axes == kPlain || axes == kMirrored);
            } else {
                EXPECT_EQ(axes, p.axes);
            }
        }
    }
}

TEST(PondWaterTile, ASceneOrRecordNamingAnUndefinedRuleTileNamesBoth) {
    try {
        RuleTileRecord::Named("SwampWater", "The farm scene's Water tilemap");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        const std::string text = e.what();
        // The message has to carry both arguments of the call: the undefined tile's name and who
        // asked for it.
        EXPECT_NE(text.find("SwampWater"), std::string::npos) << text;
        EXPECT_NE(text.find("Water tilemap"), std::string::npos) << text;
    }
}

}  // namespace

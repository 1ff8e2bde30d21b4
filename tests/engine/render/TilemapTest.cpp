/*
 * Paints tiles into a tilemap under a grid and checks what the map then reports: cell coordinates,
 * bounds, sprites, colours, transforms, created objects and animation frames. Setting a tile makes
 * the map call the tile's RefreshTile, which asks the map to refresh cells, and the map in turn
 * queries GetTileData for them. The test tiles record these calls, so the tests can check how
 * often and for which cells they happen. Shared pointers passed to SetTile keep a tile alive while
 * it is painted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Grid.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"

using namespace engine;

namespace {

// One texture serves all the test sprites and stays alive between tests.
std::shared_ptr<Texture2D> Sheet() {
    static auto texture = std::make_shared<Texture2D>(64, 16);
    return texture;
}

// Makes a new sprite on each call, one unit square with its pivot in the middle. Sprites compare
// by identity, so the tests compare with the pointer a tile holds rather than make an equal sprite
// again.
SpritePtr MakeSprite(const std::string& name) { return Sprite::Create(name, Sheet(), Rect(0, 0, 16, 16), Vec2(8, 8), 16); }

// The members are initialised in the order they are declared, and each needs an earlier one: the
// world makes the grid object, which becomes the parent of the map object. Changing their order
// would use members before they exist.
struct TilemapFixture : ::testing::Test {
    TestWorld world;
    SceneObject& gridObject = world.scene().CreateObject("Grid");
    Grid& grid = gridObject.AddComponent<Grid>();
    SceneObject& mapObject = world.scene().CreateObject("Ground", &gridObject);
    Tilemap& map = mapObject.AddComponent<Tilemap>();
};

// Marks objects made from a tile's object template.
struct CellMarker : Component {
    // A finished cell object should read 1: OnCreated ran once on that object, and no count came
    // over from the template.
    int created = 0;
    void OnCreated() override { ++created; }
};

// Counts what the map asks of it.
struct CountingTile : Tile {
    using Tile::Tile;
    int refreshes = 0;
    std::vector<Vec3i> dataQueries;
    // Holds what StartUp was given, null included, so both the number of calls and the object can
    // be checked.
    std::vector<SceneObject*> startUps;
    // Counts first and then does what a plain Tile does, so the map behaves as it would with an
    // ordinary tile.
    void RefreshTile(Vec3i cell, Tilemap& map) override {
        ++refreshes;
        Tile::RefreshTile(cell, map);
    }
    void GetTileData(Vec3i cell, const Tilemap& map, TileData& data) override {
        dataQueries.push_back(cell);
        Tile::GetTileData(cell, map, data);
    }
    bool StartUp(Vec3i, const Tilemap&, SceneObject* created) override {
        startUps.push_back(created);
        return true;
    }
};

// Two rules read the neighbours: "up" when the cell above holds this tile, else "right" when
// the cell to the right does, else "none". A refresh re-queries exactly the cells whose rules
// read the changed cell, the way rule tiles do.
struct TwoRuleTile : TileBase {
    SpritePtr up = MakeSprite("up"), right = MakeSprite("right"), none = MakeSprite("none");
    // Counts calls from the map into the tile. The map's own RefreshTile must not raise it, or the
    // two methods would call each other without end.
    int assetRefreshes = 0;
    std::vector<Vec3i> queried;
    static constexpr Vec3i kOffsets[] = {{0, 1, 0}, {1, 0, 0}};

    void GetTileData(Vec3i cell, const Tilemap& map, TileData& data) override {
        queried.push_back(cell);
        // The first matching rule wins, so a cell with this tile both above and to the right shows
        // up.
        if (map.GetTile(cell + kOffsets[0]) == this) data.sprite = up;
        else if (map.GetTile(cell + kOffsets[1]) == this) data.sprite = right;
        else data.sprite = none;
    }
    // A cell reads the neighbours at cell + o, so the cells that read a changed one are at cell -
    // o. For a change at (1, 1) those are (1, 0), which looks up, and (0, 1), which looks right.
    void RefreshTile(Vec3i cell, Tilemap& map) override {
        ++assetRefreshes;
        map.RefreshTile(cell);
        for (Vec3i o : kOffsets)
            if (map.GetTile(cell - o) == this) map.RefreshTile(cell - o);
    }
};

// Sorts first because unique removes only neighbouring duplicates. The order leaves out z, which
// is enough while the cells lie on layer 0. Repeated queries of one cell are thus allowed by the
// tests that use this.
std::vector<Vec3i> Distinct(std::vector<Vec3i> cells) {
    std::sort(cells.begin(), cells.end(), [](Vec3i a, Vec3i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

}  // namespace

TEST_F(TilemapFixture, WorldToCellFloorsNegativeCoordinates) {
    struct Case {
        Vec3 world;
        Vec3i cell;
    } cases[] = {
        {{-0.5f, 2.7f, 0}, {-1, 2, 0}},   {{0, 0, 0}, {0, 0, 0}},        {{-0.0001f, -0.0001f, 0}, {-1, -1, 0}},
        {{1.9999f, -3, 0}, {1, -3, 0}}, {{-1, -1, 5}, {-1, -1, 0}},     {{12.5f, -7.25f, 0}, {12, -8, 0}},
    };
    // Cells are found by rounding down, not towards zero: -0.5 belongs to cell -1 and -7.25 to
    // cell -8, where truncation would give 0 and -7. A world z of 5 still gives layer 0.
    for (const auto& c : cases) {
        EXPECT_EQ(map.WorldToCell(c.world), c.cell) << ToText(c.world);
        EXPECT_EQ(grid.WorldToCell(c.world), c.cell) << ToText(c.world);
    }
}

TEST_F(TilemapFixture, CellCornersAndCentresFollowTheGridOrigin) {
    EXPECT_EQ(map.CellToWorld({-1, 2, 0}), Vec3(-1, 2, 0));
    EXPECT_EQ(map.GetCellCenterWorld({-1, 2, 0}), Vec3(-0.5f, 2.5f, 0));
    EXPECT_EQ(map.CellToLocalInterpolated({1.5f, -0.25f, 0}), Vec3(1.5f, -0.25f, 0));
    EXPECT_EQ(map.tileAnchor(), Vec3(0.5f, 0.5f, 0));
    EXPECT_TRUE(map.orientationMatrix().isIdentity());

    gridObject.transform().SetPosition({10, -4, 0});
    // The grid's position is taken off first: (10.5, -4.5) becomes (0.5, -0.5), which rounds down
    // to cell (0, -1). The way back adds it again, so that cell's corner is at (10, -5).
    EXPECT_EQ(map.WorldToCell({10.5f, -4.5f, 0}), Vec3i(0, -1, 0));
    EXPECT_EQ(map.CellToWorld({0, -1, 0}), Vec3(10, -5, 0));
    EXPECT_EQ(map.GetCellCenterWorld({2, 3, 0}), Vec3(12.5f, -0.5f, 0));
    EXPECT_EQ(grid.GetCellCenterWorld({2, 3, 0}), Vec3(12.5f, -0.5f, 0));
    EXPECT_EQ(map.layoutGrid(), &grid);
}

TEST_F(TilemapFixture, CellBoundsGrowNeverShrinkByThemselvesAndKeepZ) {
    auto tile = std::make_shared<Tile>("soil", MakeSprite("soil"));
    // The box holds the lowest cell followed by its size. An empty map has no width or height but
    // keeps a depth of 1.
    EXPECT_EQ(map.cellBounds(), Box3i(0, 0, 0, 0, 0, 1));

    map.SetTile({2, 3, 0}, tile);
    EXPECT_EQ(map.cellBounds(), Box3i(2, 3, 0, 1, 1, 1));
    map.SetTile({-1, 5, 0}, tile);
    // The new box covers both cells: x from -1 to 2 is 4 wide, and y from 3 to 5 is 3 high.
    EXPECT_EQ(map.cellBounds(), Box3i(-1, 3, 0, 4, 3, 1));
    map.SetTile({0, 4, 0}, tile);  // inside: no change
    EXPECT_EQ(map.cellBounds(), Box3i(-1, 3, 0, 4, 3, 1));

    map.SetTile({-1, 5, 0}, nullptr);
    map.SetTile({2, 3, 0}, nullptr);
    EXPECT_EQ(map.cellBounds(), Box3i(-1, 3, 0, 4, 3, 1)) << "erasing never shrinks";
    map.ClearAllTiles();
    EXPECT_EQ(map.cellBounds(), Box3i(-1, 3, 0, 4, 3, 1)) << "clearing never shrinks";
    EXPECT_EQ(map.tileCount(), 0);

    map.SetTile({7, -2, 0}, tile);
    map.SetTile({8, -2, 0}, tile);
    // Until this call the box still covers the cells painted before the clear. Refitting leaves
    // only x 7 to 8 at y -2, so the size is 2 x 1.
    map.ShrinkBoundsToUsed();
    EXPECT_EQ(map.cellBounds(), Box3i(7, -2, 0, 2, 1, 1));
    map.ClearAllTiles();
    map.ShrinkBoundsToUsed();
    EXPECT_EQ(map.cellBounds(), Box3i(0, 0, 0, 0, 0, 1));
}

TEST_F(TilemapFixture, CellsOffLayerZeroHoldNothing) {
    auto tile = std::make_shared<Tile>("soil");
    // Painting off layer 0 throws, while asking about such a cell just answers no.
    EXPECT_THROW(map.SetTile({0, 0, 1}, tile), std::out_of_range);
    EXPECT_FALSE(map.HasTile({0, 0, 1}));
    EXPECT_EQ(map.tileCount(), 0);
}

TEST_F(TilemapFixture, GetTileAndGetSpriteReflectSetTileAtOnce) {
    auto watered = std::make_shared<Tile>("farm_Watered", MakeSprite("wet"));
    auto dry = std::make_shared<Tile>("farm_Unwatered", MakeSprite("dry"));
    const Vec3i cell{3, -2, 0};
    EXPECT_EQ(map.GetTile(cell), nullptr);
    EXPECT_EQ(map.GetSprite(cell), nullptr);

    map.SetTile(cell, watered);
    EXPECT_EQ(map.GetTile(cell), watered.get());
    EXPECT_EQ(map.GetTile<Tile>(cell), watered.get());
    // The typed getter returns null both for an empty cell and for a tile of another type, so null
    // alone does not mean that the cell is empty.
    EXPECT_EQ(map.GetTile<CountingTile>(cell), nullptr) << "runtime type test";
    EXPECT_EQ(map.GetSprite(cell), watered->sprite);

    map.SetTile(cell, dry);
    EXPECT_EQ(map.GetSprite(cell), dry->sprite);
    map.SetTile(cell, nullptr);
    EXPECT_FALSE(map.HasTile(cell));
    EXPECT_EQ(map.GetSprite(cell), nullptr);
}

TEST_F(TilemapFixture, SetTileRefreshesBothTheOldAndTheNewTile) {
    auto a = std::make_shared<CountingTile>("a");
    auto b = std::make_shared<CountingTile>("b");
    map.SetTile({0, 0, 0}, a);
    EXPECT_EQ(a->refreshes, 1);
    map.SetTile({0, 0, 0}, b);
    // A replaced tile is told as well, because cells that read it as a neighbour may have to
    // change. Its count goes from 1 for the painting to 2.
    EXPECT_EQ(a->refreshes, 2) << "the old tile hears of the change";
    EXPECT_EQ(b->refreshes, 1);
    map.SetTile({0, 0, 0}, b);
    EXPECT_EQ(b->refreshes, 1) << "the same tile again changes nothing";
    map.SetTile({0, 0, 0}, nullptr);
    EXPECT_EQ(b->refreshes, 2);
}

TEST_F(TilemapFixture, PaintingAndErasingARuleTileRefreshExactlyTheCellsThatReadIt) {
    auto rule = std::make_shared<TwoRuleTile>();
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) map.SetTile({x, y, 0}, rule);
    // In the full block, (1, 0) has a tile above. (0, 2) is in the top row and falls through to
    // the right-hand rule, and (2, 2) has neither neighbour.
    EXPECT_EQ(map.GetSprite({1, 0, 0}), rule->up);
    EXPECT_EQ(map.GetSprite({0, 2, 0}), rule->right);
    EXPECT_EQ(map.GetSprite({2, 2, 0}), rule->none);

    // Erasing the centre: the old tile refreshes the cells below and left of it, nothing else.
    rule->queried.clear();
    rule->assetRefreshes = 0;
    map.SetTile({1, 1, 0}, nullptr);
    EXPECT_EQ(rule->assetRefreshes, 1) << "Tilemap::RefreshTile must not call back into the tile";
    // The erased cell is missing from the list because it no longer holds a tile to ask. (0, 1) is
    // queried although its sprite stays the same, since the tile above it still decides.
    EXPECT_EQ(Distinct(rule->queried), (std::vector<Vec3i>{{0, 1, 0}, {1, 0, 0}}));
    EXPECT_EQ(map.GetSprite({1, 0, 0}), rule->right) << "below the hole: no tile above any more";
    EXPECT_EQ(map.GetSprite({0, 1, 0}), rule->up);

    // Painting it back: the cell itself and the same two readers.
    rule->queried.clear();
    rule->assetRefreshes = 0;
    map.SetTile({1, 1, 0}, rule);
    EXPECT_EQ(rule->assetRefreshes, 1);
    EXPECT_EQ(Distinct(rule->queried), (std::vector<Vec3i>{{0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
    EXPECT_EQ(map.GetSprite({1, 0, 0}), rule->up);
    EXPECT_EQ(map.GetSprite({1, 1, 0}), rule->up);
}

TEST_F(TilemapFixture, LockedColourIgnoresSetColorUntilTheFlagIsRemoved) {
    auto tile = std::make_shared<Tile>("tinted", MakeSprite("tinted"));
    tile->color = Color::gray();
    tile->flags = TileFlags::LockColor;
    const Vec3i cell{1, 1, 0};
    map.SetTile(cell, tile);
    EXPECT_EQ(map.GetColor(cell), Color::gray()) << "SetTile takes the tile data's colour";
    // The flags are copied into the cell, so RemoveTileFlags below unlocks this one cell and
    // leaves the tile asset alone.
    EXPECT_EQ(map.GetTileFlags(cell), TileFlags::LockColor);

    map.SetColor(cell, Color::red());
    EXPECT_EQ(map.GetColor(cell), Color::gray()) << "ignored while locked";

    map.RemoveTileFlags(cell, TileFlags::LockColor);
    map.SetColor(cell, Color::red());
    EXPECT_EQ(map.GetColor(cell), Color::red());

    // A refresh re-takes the tile's flags, and with them the locked colour.
    map.RefreshTile(cell);
    EXPECT_EQ(map.GetTileFlags(cell), TileFlags::LockColor);
    EXPECT_EQ(map.GetColor(cell), Color::gray());
}

TEST_F(TilemapFixture, UnlockedPerCellValuesSurviveARefresh) {
    auto pergola = std::make_shared<Tile>("pergola", MakeSprite("pergola"));  // plain: no locks
    const Vec3i cell{0, 0, 0};
    map.SetTile(cell, pergola);
    EXPECT_EQ(map.GetTileFlags(cell), TileFlags::None);
    const Matrix4x4 hop = Matrix4x4::Translate({0, 0.3f, 0});
    map.SetColor(cell, Color::red());
    map.SetTransformMatrix(cell, hop);
    // Without locks a refresh leaves the cell's own colour and matrix in place. A lock would bring
    // the tile's values back, as the previous test shows for colour.
    map.RefreshTile(cell);
    EXPECT_EQ(map.GetColor(cell), Color::red());
    EXPECT_EQ(map.GetTransformMatrix(cell), hop);

    auto locked = std::make_shared<Tile>("locked", MakeSprite("locked"));
    locked->flags = TileFlags::LockTransform;
    map.SetTile(cell, locked);
    EXPECT_TRUE(map.GetTransformMatrix(cell).isIdentity()) << "a new tile brings its own transform";

    // The tile data's own transform and colour, not just the defaults, land in the cell.
    auto tilted = std::make_shared<Tile>("tilted", MakeSprite("tilted"));
    tilted->transform = Matrix4x4::Translate({0.25f, 0, 0});
    tilted->color = Color::green();
    const Vec3i other{4, 0, 0};
    // The value must not wait in the empty cell and turn up on the tile painted next, which has to
    // show its own green.
    map.SetColor(other, Color::red());  // an empty cell: ignored
    map.SetTile(other, tilted);
    EXPECT_EQ(map.GetTransformMatrix(other), tilted->transform);
    EXPECT_EQ(map.GetColor(other), Color::green());
    map.SetTransformMatrix(cell, hop);
    EXPECT_TRUE(map.GetTransformMatrix(cell).isIdentity()) << "ignored while locked";
    map.SetColor(cell, Color::blue());
    EXPECT_EQ(map.GetColor(cell), Color::blue()) << "only the transform is locked";
    // Clearing the cell's flags is enough to let the hop through, although the tile asset still
    // has the lock set.
    map.SetTileFlags(cell, TileFlags::None);
    map.SetTransformMatrix(cell, hop);
    EXPECT_EQ(map.GetTransformMatrix(cell), hop);
}

TEST_F(TilemapFixture, MapColourMultipliesIntoEveryCell) {
    auto tile = std::make_shared<Tile>("t", MakeSprite("t"));
    map.SetTile({0, 0, 0}, tile);
    map.SetColor({0, 0, 0}, Color(1, 0.5f, 1, 1));
    // Without a cell argument this sets the colour of the whole map. The drawn colour is the
    // product per channel: green 0.5 * 1 = 0.5 and alpha 1 * 0.5 = 0.5.
    map.SetColor(Color(1, 1, 1, 0.5f));
    EXPECT_EQ(map.GetDrawColor({0, 0, 0}), Color(1, 0.5f, 1, 0.5f));
    EXPECT_EQ(map.GetColor({0, 0, 0}), Color(1, 0.5f, 1, 1)) << "the cell keeps its own colour";
}

TEST_F(TilemapFixture, CellObjectIsMadeForTheTileAndDestroyedWithIt) {
    auto tile = std::make_shared<CountingTile>("bush", MakeSprite("bush"));
    tile->gameObject = Template("BushObject", [](SceneObject& root) { root.AddComponent<CellMarker>(); });
    const Vec3i cell{2, -1, 0};
    // Moved before painting, so the object has to be placed through the grid: cell (2, -1) plus
    // the anchor (0.5, 0.5) plus 100 in x gives (102.5, -0.5).
    gridObject.transform().SetPosition({100, 0, 0});

    map.SetTile(cell, tile);
    SceneObject* made = map.GetInstantiatedObject(cell);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), &mapObject);
    EXPECT_EQ(made->GetComponent<CellMarker>()->created, 1);
    EXPECT_EQ(made->transform().position(), Vec3(102.5f, -0.5f, 0)) << "at the cell's anchor point";
    EXPECT_EQ(tile->startUps, std::vector<SceneObject*>{made}) << "StartUp gets the made object";
    // The Ref can still be asked once the object is gone, when it compares equal to null. The raw
    // pointer must not be used after the frame step below.
    Ref<SceneObject> ref(made);

    map.RefreshTile(cell);
    EXPECT_EQ(map.GetInstantiatedObject(cell), made) << "a refresh keeps the object";

    map.SetTile(cell, nullptr);
    EXPECT_EQ(map.GetInstantiatedObject(cell), nullptr);
    // Erasing only marks the object, so it still exists until the next frame step, although the
    // map has stopped returning it.
    EXPECT_TRUE(ref->IsPendingDestroy());
    world.StepFrame();
    EXPECT_TRUE(ref == nullptr);

    auto plain = std::make_shared<CountingTile>("plain");
    map.SetTile(cell, plain);
    EXPECT_EQ(plain->startUps, std::vector<SceneObject*>{nullptr}) << "no template: StartUp gets none";
}

namespace {

// Three frames at speed 2 with a start offset of 0.25, so a frame lasts half a second and the
// first change comes at time 0.25. Returning true is what marks the cell as animated.
struct AnimatedTile : Tile {
    std::vector<SpritePtr> frames{MakeSprite("f0"), MakeSprite("f1"), MakeSprite("f2")};
    bool GetTileAnimationData(Vec3i, const Tilemap&, TileAnimationData& data) override {
        data.animatedSprites = frames;
        data.animationSpeed = 2.0f;
        data.animationStartTime = 0.25f;
        return true;
    }
};

}  // namespace

TEST_F(TilemapFixture, AnimatedCellShowsTheFrameOfScaledGameTime) {
    auto tile = std::make_shared<AnimatedTile>();
    tile->sprite = MakeSprite("still");
    const Vec3i cell{0, 0, 0};
    map.SetTile(cell, tile);
    ASSERT_TRUE(map.IsAnimated(cell));
    EXPECT_EQ(map.GetAnimationFrameCount(cell), 3);

    // floor((t + 0.25) * 2) mod 3
    struct Case {
        float time;
        int frame;
    } cases[] = {{0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {0.74f, 1}, {0.75f, 2}, {1.25f, 0}, {2.75f, 0}, {3.0f, 0}, {3.3f, 1}};
    // At 3.3 the sum is 3.55, doubled 7.1, rounded down 7, and 7 mod 3 gives frame 1. The times
    // 0.25 and 0.75 fall exactly where a frame starts, and the values just before them must still
    // show the previous one.
    for (const auto& c : cases) {
        EXPECT_EQ(map.GetAnimationFrameAt(cell, c.time), c.frame) << c.time;
        EXPECT_EQ(map.GetDrawSpriteAt(cell, c.time), tile->frames[c.frame]) << c.time;
    }
    EXPECT_EQ(map.GetSprite(cell), tile->sprite) << "GetSprite is the tile data's sprite, not the frame";

    // The stepped times 0.5 and 1.0 lie in the middle of a frame, so small rounding errors in the
    // summed time cannot change the expected results 1 and 2.
    world.StepFrames(30);  // 0.5 s of game time
    EXPECT_EQ(map.GetAnimationFrame(cell), 1);
    Time::SetTimeScale(2.0f);
    world.StepFrames(15);  // another 0.5 s of game time
    // The scale is global, so it is set back to 1 before anything else runs on it.
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    EXPECT_EQ(map.GetAnimationFrame(cell), 2);

    map.SetTile(cell, std::make_shared<Tile>("still"));
    EXPECT_FALSE(map.IsAnimated(cell));
    EXPECT_EQ(map.GetAnimationFrameAt(cell, 1.0f), 0);
}

TEST_F(TilemapFixture, UsedTilesAreDistinctInFirstUseOrder) {
    auto a = std::make_shared<Tile>("a");
    auto b = std::make_shared<Tile>("b");
    // Makes room for the reported number of tiles, lets the map fill it, and then cuts the list to
    // the number actually written.
    const auto used = [&] {
        std::vector<TileBase*> out(map.GetUsedTilesCount());
        out.resize(map.GetUsedTiles(out));
        return out;
    };
    map.SetTile({0, 0, 0}, a);
    map.SetTile({1, 0, 0}, b);
    map.SetTile({2, 0, 0}, a);
    EXPECT_EQ(used(), (std::vector<TileBase*>{a.get(), b.get()}));
    map.SetTile({0, 0, 0}, nullptr);
    EXPECT_EQ(used(), (std::vector<TileBase*>{a.get(), b.get()})) << "a still paints (2, 0)";
    map.SetTile({2, 0, 0}, nullptr);
    EXPECT_EQ(used(), std::vector<TileBase*>{b.get()});
    // Once its last cell was erased, a had left the list. Painted again, it joins at the end,
    // behind b, rather than in its old place.
    map.SetTile({5, 5, 0}, a);
    EXPECT_EQ(used(), (std::vector<TileBase*>{b.get(), a.get()}));

    TileBase* one[1];
    // The result is the number of entries written, not the number of tiles in use, which is 2
    // here.
    EXPECT_EQ(map.GetUsedTiles(one), 1) << "a short span gets what fits";
    EXPECT_EQ(one[0], b.get());
}

TEST_F(TilemapFixture, SetTilesPairsCellsWithTilesAndRejectsMismatchedLengths) {
    auto a = std::make_shared<Tile>("a");
    const std::vector<Vec3i> cells{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const std::vector<std::shared_ptr<TileBase>> tiles{a, nullptr, a};
    map.SetTiles(cells, tiles);
    EXPECT_TRUE(map.HasTile({0, 0, 0}));
    EXPECT_FALSE(map.HasTile({1, 0, 0}));
    EXPECT_TRUE(map.HasTile({2, 0, 0}));
    // The null entry pairs with (0, 0). If the lengths were checked only after painting had begun,
    // that cell would be erased before the exception.
    const std::vector<std::shared_ptr<TileBase>> shorter{nullptr};
    EXPECT_THROW(map.SetTiles(cells, shorter), std::invalid_argument);
    EXPECT_TRUE(map.HasTile({0, 0, 0})) << "nothing was set";
}

TEST_F(TilemapFixture, TileAssetOutlivesItsOwnersWhileStillPainted) {
    auto tile = std::make_shared<Tile>("only here", MakeSprite("x"));
    std::weak_ptr<Tile> weak = tile;
    map.SetTile({0, 0, 0}, tile);
    tile.reset();
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(map.GetTile({0, 0, 0})->name(), "only here");
    map.SetTile({0, 0, 0}, nullptr);
    // Erasing releases the map's share at once, without waiting for a frame step.
    EXPECT_TRUE(weak.expired());
}

TEST_F(TilemapFixture, LargeMapsKeepEveryCellWhileStorageGrows) {
    auto a = std::make_shared<Tile>("a");
    auto b = std::make_shared<Tile>("b");
    // Painted outward from the middle in both directions, so the storage box grows every way.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // Turns 0, 1, 2, 3 into 0, 1, -1, 2 and so on up to 198 giving -99 and 199 giving 100,
            // so the 200 columns run from -99 to 100 and the rows likewise.
            const int cx = (x % 2 ? 1 : -1) * ((x + 1) / 2), cy = (y % 2 ? 1 : -1) * ((y + 1) / 2);
            // For a negative odd sum the remainder is -1, which still counts as true, so the
            // chequered pattern holds on both sides of zero.
            map.SetTile({cx, cy, 0}, (cx + cy) % 2 ? a : b);
        }
    EXPECT_EQ(map.tileCount(), 200 * 200);
    EXPECT_EQ(map.cellBounds(), Box3i(-99, -99, 0, 200, 200, 1));
    for (int y = -99; y <= 100; y += 7)
        for (int x = -99; x <= 100; x += 5)
            ASSERT_EQ(map.GetTile({x, y, 0}), ((x + y) % 2 ? a : b).get()) << x << "," << y;
}

TEST_F(TilemapFixture, PaintingTooFarApartIsRefusedNotAllocated) {
    auto a = std::make_shared<Tile>("a");
    map.SetTile({0, 0, 0}, a);
    // A box reaching from the origin to this cell would hold about 4 * 10^12 cells. The refusal
    // has to come before the bounds or the tiles are touched, as the next two checks require.
    EXPECT_THROW(map.SetTile({2000000, 2000000, 0}, a), std::length_error);
    EXPECT_TRUE(map.HasTile({0, 0, 0}));
    EXPECT_EQ(map.cellBounds(), Box3i(0, 0, 0, 1, 1, 1));
}

TEST_F(TilemapFixture, TilemapRefIsAMapKeyThatReadsEmptyAfterDestroy) {
    std::unordered_map<Ref<Tilemap>, int> cache;
    Ref<Tilemap> ref(map);
    cache[ref] = 7;
    // A second Ref made from the same map finds the entry, so the hash and the comparison depend
    // on the object referred to and not on the Ref.
    EXPECT_EQ(cache.at(Ref<Tilemap>(map)), 7);
    world.scene().Destroy(mapObject);
    world.StepFrame();
    EXPECT_TRUE(ref == nullptr);
    // The hash must stay the same after the object dies, even though the Ref now compares equal to
    // null.
    EXPECT_EQ(cache.count(ref), 1u) << "a dead key still finds its entry, so caches can drop it";
}

TEST_F(TilemapFixture, CellTransformTurnsAboutTheTileAnchor) {
    auto tile = std::make_shared<Tile>("floor", MakeSprite("floor"));
    const Vec3i cell{2, 3, 0};
    map.SetTile(cell, tile);
    map.SetTransformMatrix(cell, Matrix4x4::Translate({0, 0.3f, 0}));
    const Matrix4x4 m = map.GetCellLocalMatrix(cell);
    // The cell's matrix is applied first, and the result is then moved to the cell plus the
    // anchor: (2, 3) + (0.5, 0.5) + (0, 0.3) gives (2.5, 3.8).
    EXPECT_EQ(m.MultiplyPoint3x4(Vec3::zero()), Vec3(2.5f, 3.8f, 0)) << "the hop lifts the pivot from the anchor";

    map.SetTransformMatrix(cell, Matrix4x4::Scale({-1, 1, 1}));
    const Matrix4x4 mirrored = map.GetCellLocalMatrix(cell);
    EXPECT_EQ(mirrored.MultiplyPoint3x4(Vec3::zero()), Vec3(2.5f, 3.5f, 0)) << "a mirror keeps the anchor in place";
    // The point half a unit right of the pivot is mirrored to half a unit left of it, so x is 2.5
    // - 0.5 = 2. Mirroring about the cell's corner would move the anchor as well.
    EXPECT_EQ(mirrored.MultiplyPoint3x4({0.5f, 0, 0}), Vec3(2.0f, 3.5f, 0));
    EXPECT_EQ(map.GetDrawSprite(cell), tile->sprite);
}

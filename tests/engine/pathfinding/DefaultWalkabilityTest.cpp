#include "engine/pathfinding/DefaultWalkability.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pathfinding/Path.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/pathfinding/Seeker.h"
#include "engine/render/Grid.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"

namespace engine {
namespace {

constexpr int kObstacleLayer = 9;

std::shared_ptr<Tile> TileWith(TileColliderType kind) {
    auto t = std::make_shared<Tile>("Fence");
    t->colliderType = kind;
    return t;
}

// A 7 x 3 farm at the origin whose path finder has no provider of its own, an obstacle tilemap
// and a plain decoration tilemap.
struct WalkabilityFarm : ::testing::Test {
    TestWorld world{0.01};
    SceneObject& finderObject = world.scene().CreateObject("AStar");
    PathFinder& finder = finderObject.AddComponent<PathFinder>();
    SceneObject& gridObject = world.scene().CreateObject("Grid");
    SceneObject& fenceObject = world.scene().CreateObject("Fences", &gridObject);
    Tilemap& fences = fenceObject.AddComponent<Tilemap>();
    SceneObject& decorObject = world.scene().CreateObject("Decor", &gridObject);
    Tilemap& decor = decorObject.AddComponent<Tilemap>();
    Seeker& guy = world.scene().CreateObject("Guy").AddComponent<Seeker>();

    WalkabilityFarm() {
        gridObject.AddComponent<Grid>();
        finder.SetGrid({0.0f, 0.0f, 0.0f}, 7, 3);
        finder.obstacleMask = LayerMask::FromLayer(kObstacleLayer);
        finder.obstacleTilemaps.emplace_back(fenceObject);
    }

    BoxCollider& Box(Vec3 centre, int layer = kObstacleLayer) {
        SceneObject& o = world.scene().CreateObject("Box");
        o.SetLayer(layer);
        o.transform().SetPosition(centre);
        return o.AddComponent<BoxCollider>();
    }
    bool Walkable(int x, int y) const { return finder.graph().IsWalkable(finder.graph().IndexOf({x, y})); }
};

bool PassesThrough(const Path& p, int x, int y) {
    for (const GridNode& n : p.nodes)
        if (n.coord.x == x && n.coord.y == y) return true;
    return false;
}

TEST_F(WalkabilityFarm, ObstacleCollidersAndColliderTilesBlockTheirNodesOnly) {
    Box({2.5f, 1.5f, 0.0f});                               // blocks (2, 1); its neighbours only touch it
    Box({4.5f, 1.5f, 0.0f}, 0);                            // not on the obstacle mask
    Box({5.5f, 0.5f, 0.0f}).SetEnabled(false);             // disabled
    Box({6.5f, 1.5f, 0.0f}).SetIsTrigger(true);            // a trigger on the obstacle layer still blocks
    fences.SetTile({0, 2, 0}, TileWith(TileColliderType::Sprite));
    fences.SetTile({1, 2, 0}, TileWith(TileColliderType::None));
    fences.SetTile({3, 2, 0}, TileWith(TileColliderType::Grid));
    decor.SetTile({5, 2, 0}, TileWith(TileColliderType::Sprite));  // not an obstacle map
    finder.Scan();
    world.StepFrame();

    struct Case {
        int x, y;
        bool walkable;
    };
    const Case cases[] = {{2, 1, false}, {1, 1, true},  {3, 1, true}, {2, 0, true}, {2, 2, true}, {4, 1, true},
                          {5, 0, true},  {6, 1, false}, {0, 2, false}, {1, 2, true}, {3, 2, false}, {5, 2, true}};
    for (const Case& c : cases) EXPECT_EQ(Walkable(c.x, c.y), c.walkable) << "node " << c.x << ", " << c.y;

    // A hidden obstacle map blocks nothing; the finder reads its settings at every scan.
    fenceObject.SetActive(false);
    finder.obstacleMask = LayerMask{};
    finder.Scan();
    world.StepFrame();
    EXPECT_TRUE(Walkable(0, 2));
    EXPECT_TRUE(Walkable(3, 2));
    EXPECT_TRUE(Walkable(2, 1));
}

TEST_F(WalkabilityFarm, MovedTilemapBlocksTheNodesItsTilesNowCover) {
    fences.SetTile({0, 0, 0}, TileWith(TileColliderType::Sprite));
    fenceObject.transform().SetPosition({4.0f, 1.0f, 0.0f});
    finder.Scan();
    world.StepFrame();
    EXPECT_TRUE(Walkable(0, 0));
    EXPECT_FALSE(Walkable(4, 1));
    // Half a cell across: the tile now overlaps two nodes.
    fenceObject.transform().SetPosition({4.5f, 1.0f, 0.0f});
    finder.Scan();
    world.StepFrame();
    EXPECT_FALSE(Walkable(4, 1));
    EXPECT_FALSE(Walkable(5, 1));
    EXPECT_TRUE(Walkable(6, 1));
}

TEST_F(WalkabilityFarm, RegionUpdateAfterMovingAColliderChangesTheRoute) {
    // A fence across column 3: a tile at the bottom, a gate in the middle, open at the top.
    fences.SetTile({3, 0, 0}, TileWith(TileColliderType::Sprite));
    BoxCollider& gate = Box({3.5f, 1.5f, 0.0f});
    finder.Scan();
    world.StepFrame();
    Path got;
    auto ask = [&] { guy.StartPath({0.5f, 1.5f, 0.0f}, {6.5f, 1.5f, 0.0f}, [&](const Path& p) { got = p; }); };
    ask();
    world.StepFrame();
    ASSERT_FALSE(got.error);
    ASSERT_FALSE(got.partial);
    EXPECT_TRUE(PassesThrough(got, 3, 2));

    // The gate slides up: the middle opens and the top closes once the rescan is due.
    gate.transform().SetPosition({3.5f, 2.5f, 0.0f});
    finder.UpdateGraphs(Bounds({3.5f, 2.0f, 0.0f}, {1.0f, 2.0f, 0.0f}), 0.02f);
    ask();
    world.StepFrame();  // +0.01 s: not yet
    EXPECT_TRUE(PassesThrough(got, 3, 2));
    ask();
    world.StepFrame();  // +0.02 s: applied before the search
    EXPECT_FALSE(got.partial);
    EXPECT_TRUE(PassesThrough(got, 3, 1));
    EXPECT_FALSE(PassesThrough(got, 3, 2));
    EXPECT_NEAR(got.cost, 6.0f, 1e-5f);
}

TEST_F(WalkabilityFarm, GameProviderReplacesTheDefault) {
    Box({2.5f, 1.5f, 0.0f});
    finder.SetWalkabilityProvider([](const GridNodeCell& c) { return c.coord.x != 0; });
    finder.Scan();
    world.StepFrame();
    EXPECT_TRUE(Walkable(2, 1));
    EXPECT_FALSE(Walkable(0, 1));
}

}  // namespace
}  // namespace engine

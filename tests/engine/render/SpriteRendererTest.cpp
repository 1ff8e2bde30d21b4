/*
 * Builds small scenes of sprite renderers, sorting groups, masks and tilemaps and checks the order
 * in which they are drawn. Most tests place objects with MakeRenderer, change a sorting property
 * or the hierarchy, and compare the names from Order with a list written back to front. The
 * sorting layer table is shared by the whole program, so the fixture resets it around each test.
 * Other tests check world bounds, sprite change callbacks and the copying of materials.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Material.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"

using namespace engine;

namespace {

// Covers 1 x 2 units: 16 x 32 pixels at 16 per unit. The pivot is at the bottom middle, so the
// bounds centre lies 1 above the object's position, which many expected orders below depend on.
// The sprite is static, so repeated calls return the same identity, as the callback test needs.
SpritePtr TallSprite() {
    static auto texture = std::make_shared<Texture2D>(16, 32);
    static const SpritePtr s = Sprite::Create("tall", texture, Rect(0, 0, 16, 32), Vec2(8, 0), 16);
    return s;
}

// Resets the layers on the way in as well as out, so a table changed by a test is neither
// inherited nor passed on.
struct RenderFixture : ::testing::Test {
    TestWorld world;
    RenderFixture() { SortingLayers::Reset(); }
    ~RenderFixture() override { SortingLayers::Reset(); }

    // The position is in world space even when a parent is given. A parent that needs a place of
    // its own has to be moved before this call, or the child would move along with it.
    SpriteRenderer& MakeRenderer(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = world.scene().CreateObject(name, parent);
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(TallSprite());
        return r;
    }
    // Builds the list afresh on each call, so a test sees the effect of its latest change. The
    // first name is drawn first and ends up furthest back.
    std::vector<std::string> Order() {
        std::vector<DrawOrder::Entry> entries;
        DrawOrder::Of(world).Build(entries);
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e.renderer->object().name());
        return names;
    }
};

}  // namespace

TEST_F(RenderFixture, SortingLayerTableKeepsDefaultAtIdZero) {
    ASSERT_EQ(SortingLayers::layers().size(), 3u);
    EXPECT_EQ(SortingLayers::FindId("Default"), 0);
    EXPECT_EQ(SortingLayers::IdToName(0), "Default");
    // An id identifies a layer, while its value is its place in the drawing order. Default has id
    // 0 and still draws after Ground.
    EXPECT_LT(SortingLayers::GetLayerValueFromId(*SortingLayers::FindId("Ground")), SortingLayers::GetLayerValueFromId(0));
    EXPECT_GT(SortingLayers::GetLayerValueFromId(*SortingLayers::FindId("Hovering")), SortingLayers::GetLayerValueFromId(0));
    EXPECT_FALSE(SortingLayers::FindId("Sky").has_value());

    SortingLayers::Configure({"Water", "Ground", "Hovering", "UI"});
    EXPECT_EQ(SortingLayers::FindId("Default"), 0) << "added when missing";
    EXPECT_EQ(SortingLayers::layers()[0].name, "Default");
    // Default is put in front of the four given names, which makes Water 1, Ground 2, Hovering 3
    // and UI 4.
    EXPECT_EQ(SortingLayers::GetLayerValueFromId(*SortingLayers::FindId("UI")), 4);
    // The duplicate has to be found before the old table is replaced, since the next check still
    // expects UI to be there.
    EXPECT_THROW(SortingLayers::Configure({"A", "A"}), std::invalid_argument);
    EXPECT_TRUE(SortingLayers::FindId("UI").has_value()) << "a refused table changes nothing";
}

TEST_F(RenderFixture, UnknownSortingLayerNameWarnsAndKeepsTheLayer) {
    auto& r = MakeRenderer("Carried", {0, 0, 0});
    r.SetSortingLayerName("Hovering");
    EXPECT_EQ(r.sortingLayerName(), "Hovering");
    LogCapture log;
    r.SetSortingLayerName("Hoverin");
    EXPECT_EQ(r.sortingLayerName(), "Hovering");
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "Hoverin"));
    // An id that is not in the table is treated like an unknown name: one more warning, making
    // two, and the layer stays as it was.
    r.SetSortingLayerID(99);
    EXPECT_EQ(r.sortingLayerName(), "Hovering");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    r.SetSortingLayerID(0);
    EXPECT_EQ(r.sortingLayerName(), "Default");
}

// Renderers sort by the y of their bounds centre, 1 above the positions given here. Within Default
// and order 0 that gives high 4, the twins 2 and low -1. Ground comes before them despite its y of
// -10, front-order follows because its order is 1, and hover is last because of its layer.
TEST_F(RenderFixture, DrawOrderIsLayerThenOrderThenHigherYFirstThenCreation) {
    MakeRenderer("front-order", {0, 5, 0}).SetSortingOrder(1);
    MakeRenderer("low", {0, -2, 0});
    MakeRenderer("high", {0, 3, 0});
    MakeRenderer("ground", {0, -10, 0}).SetSortingLayerName("Ground");
    MakeRenderer("hover", {0, 100, 0}).SetSortingLayerName("Hovering");
    // The twins differ in x alone, which does not count, so the one created first is drawn first.
    MakeRenderer("twin-a", {1, 1, 0});
    MakeRenderer("twin-b", {-1, 1, 0});
    EXPECT_EQ(Order(), (std::vector<std::string>{"ground", "high", "twin-a", "twin-b", "low", "front-order", "hover"}));
}

TEST_F(RenderFixture, SortPointCentreUsesTheBoundsAndPivotThePosition) {
    // Both at y 0: the tall sprite's centre is 1 above its pivot.
    auto& centre = MakeRenderer("centre", {0, 0, 0});
    auto& pivot = MakeRenderer("pivot", {0, 0.5f, 0});
    pivot.SetSpriteSortPoint(SpriteSortPoint::Pivot);
    EXPECT_EQ(centre.SortPoint(), Vec3(0, 1, 0));
    EXPECT_EQ(pivot.SortPoint(), Vec3(0, 0.5f, 0));
    // Compares 1 with 0.5, so the centre renderer goes first. Sorting both by position (0 against
    // 0.5) or both by centre (1 against 1.5) would turn the result round, so the two modes must
    // really differ.
    EXPECT_EQ(Order(), (std::vector<std::string>{"centre", "pivot"}));
}

TEST_F(RenderFixture, DisabledAndInactiveRenderersLeaveTheDrawOrder) {
    auto& a = MakeRenderer("a", {0, 0, 0});
    auto& b = MakeRenderer("b", {0, 1, 0});
    MakeRenderer("c", {0, 2, 0});
    a.SetEnabled(false);
    b.object().SetActive(false);
    EXPECT_EQ(Order(), std::vector<std::string>{"c"});
    a.SetEnabled(true);
    b.object().SetActive(true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"c", "b", "a"}));
    world.scene().Destroy(b.object());
    // The destruction is completed by the frame step, after which the reference b must not be
    // used.
    world.StepFrame();
    EXPECT_EQ(Order(), (std::vector<std::string>{"c", "a"}));
}

// A group takes its place among outsiders by its own layer, order and object position, here y 0,
// and its members are then sorted among themselves. Above sorts at 3 and below at -1, so the group
// falls between them. Inside, wall has order 0 and roof order 1, so wall is drawn first although
// roof is higher.
TEST_F(RenderFixture, SortingGroupSortsItsSubtreeAsOneUnit) {
    // Outside renderers at y 2 and y -2; the group's object at y 0 holds members whose own
    // y would place them around the outsiders.
    MakeRenderer("above", {0, 2, 0});
    MakeRenderer("below", {0, -2, 0});
    SceneObject& building = world.scene().CreateObject("building");
    building.AddComponent<SortingGroup>();
    MakeRenderer("roof", {0, 5, 0}, &building).SetSortingOrder(1);
    MakeRenderer("wall", {0, -5, 0}, &building);
    EXPECT_EQ(Order(), (std::vector<std::string>{"above", "wall", "roof", "below"}));

    // The members keep their own Default layer. The group's layer alone decides where the whole
    // block goes.
    building.GetComponent<SortingGroup>()->SetSortingLayerName("Hovering");
    EXPECT_EQ(Order(), (std::vector<std::string>{"above", "below", "wall", "roof"}));

    building.GetComponent<SortingGroup>()->SetSortingLayerName("Default");
    MakeRenderer("inside-high", {0, 3, 0}, &building);
    EXPECT_EQ(Order(), (std::vector<std::string>{"above", "inside-high", "wall", "roof", "below"}));
    building.GetComponent<SortingGroup>()->SetEnabled(false);
    // On their own, inside-high sorts at 4, above at 3, below at -1 and wall at -4. Roof comes
    // last, since its order 1 now counts against the outsiders too.
    EXPECT_EQ(Order(), (std::vector<std::string>{"inside-high", "above", "below", "wall", "roof"}))
        << "without the group every member sorts on its own";
}

TEST_F(RenderFixture, NestedGroupSortAtRootLeavesTheOuterGroup) {
    SceneObject& outer = world.scene().CreateObject("outer");
    outer.transform().SetPosition({0, 0, 0});
    outer.AddComponent<SortingGroup>();
    MakeRenderer("outer-member", {0, 0, 0}, &outer);
    SceneObject& inner = world.scene().CreateObject("inner", &outer);
    inner.transform().SetPosition({0, 10, 0});
    // Sorting at the root lets the inner group compete with its own y of 10, against 6 for loose
    // and 0 for the outer group. Held inside the outer group, inner-member would come after loose.
    inner.AddComponent<SortingGroup>().SetSortAtRoot(true);
    MakeRenderer("inner-member", {0, 10, 0}, &inner);
    MakeRenderer("loose", {0, 5, 0});
    EXPECT_EQ(Order(), (std::vector<std::string>{"inner-member", "loose", "outer-member"}));
}

// Order is called after each change, so a group looked up for an earlier build must not be reused
// once the hierarchy or the components change. The sort heights are roof 6, shed 4, above 3 and
// below -1 when loose, and 0 for whatever the building's group holds.
TEST_F(RenderFixture, GroupsFollowReparentingAndGroupsMadeOrRemovedBetweenBuilds) {
    using Names = std::vector<std::string>;
    MakeRenderer("above", {0, 2, 0});
    MakeRenderer("below", {0, -2, 0});
    // A group elsewhere keeps the groups in play while the others come and go.
    world.scene().CreateObject("sign").AddComponent<SortingGroup>();
    SceneObject& building = world.scene().CreateObject("building");  // y 0
    building.AddComponent<SortingGroup>();
    auto& roof = MakeRenderer("roof", {0, 5, 0});
    EXPECT_EQ(Order(), (Names{"roof", "above", "below"}));
    roof.transform().SetParent(&building.transform());
    EXPECT_EQ(Order(), (Names{"above", "roof", "below"})) << "sorts at the group's y";
    roof.transform().SetParent(nullptr);
    EXPECT_EQ(Order(), (Names{"roof", "above", "below"}));

    // An ancestor moved under the group takes its renderers along.
    SceneObject& yard = world.scene().CreateObject("yard");
    yard.transform().SetPosition({0, -5, 0});
    MakeRenderer("shed", {0, 3, 0}, &yard);
    EXPECT_EQ(Order(), (Names{"roof", "shed", "above", "below"}));
    yard.transform().SetParent(&building.transform());
    EXPECT_EQ(Order(), (Names{"roof", "above", "shed", "below"}));

    building.RemoveComponentImmediate(*building.GetComponent<SortingGroup>());
    EXPECT_EQ(Order(), (Names{"roof", "shed", "above", "below"})) << "a removed group no longer holds it";
    yard.AddComponent<SortingGroup>();
    // While the first group is present its order 0 applies and this one has no effect. Once the
    // first is removed, order -1 puts shed ahead of everything with order 0.
    yard.AddComponent<SortingGroup>().SetSortingOrder(-1);  // waits behind the first
    EXPECT_EQ(Order(), (Names{"roof", "above", "below", "shed"})) << "a new group on an ancestor, at y -5";
    yard.RemoveComponentImmediate(*yard.GetComponent<SortingGroup>());
    EXPECT_EQ(Order(), (Names{"shed", "roof", "above", "below"})) << "the object's second group takes over";
    // Destroy needs the frame step to finish, unlike RemoveComponentImmediate above. With no group
    // left, shed sorts at its own 4 again.
    world.scene().Destroy(*yard.GetComponent<SortingGroup>());
    world.StepFrame();
    EXPECT_EQ(Order(), (Names{"roof", "shed", "above", "below"}));
}

TEST_F(RenderFixture, DeeplyNestedGroupsSortByTheOutermostActiveOnes) {
    using Names = std::vector<std::string>;
    MakeRenderer("high", {0, 3, 0});  // sorts at its centre, y 4
    MakeRenderer("low", {0, -3, 0});  // y -2
    // Seven groups one inside the other, all at y 0 but the innermost at y 5.
    std::vector<SortingGroup*> groups;
    SceneObject* parent = nullptr;
    for (int i = 0; i < 7; ++i) {
        SceneObject& o = world.scene().CreateObject("g" + std::to_string(i), parent);
        groups.push_back(&o.AddComponent<SortingGroup>());
        parent = &o;
    }
    // The loop leaves parent at the innermost object, g6. It is moved before the renderer is made,
    // so its group sits at y 5 while the six around it stay at 0.
    parent->transform().SetPosition({0, 5, 0});
    MakeRenderer("deep", {0, 5, 0}, parent);
    EXPECT_EQ(Order(), (Names{"high", "deep", "low"}));
    // Order 1 on g0 puts the whole nest after both loose renderers. With g0 disabled, g1 takes
    // over at order 0 and y 0, between 4 and -2.
    groups[0]->SetSortingOrder(1);
    EXPECT_EQ(Order(), (Names{"high", "low", "deep"})) << "the outermost group decides";
    groups[0]->SetEnabled(false);
    EXPECT_EQ(Order(), (Names{"high", "deep", "low"})) << "then the next one out";
    groups[6]->SetSortAtRoot(true);
    EXPECT_EQ(Order(), (Names{"deep", "high", "low"})) << "the innermost at y 5 leaves the others";
}

// Bounds are measured from the pivot at (3, 4). Upright, the sprite reaches from y 4 to 6 with its
// centre at 5, and flipped it hangs from 4 down to 2. At half height it reaches 5, so the centre
// is 4.5.
TEST_F(RenderFixture, WorldBoundsFollowTransformAndFlips) {
    auto& r = MakeRenderer("tree", {3, 4, 0});
    EXPECT_EQ(r.bounds().center, Vec3(3, 5, 0));
    EXPECT_EQ(r.bounds().size(), Vec3(1, 2, 0));
    r.SetFlipY(true);
    EXPECT_EQ(r.bounds().center, Vec3(3, 3, 0)) << "flipped about the pivot";
    r.SetFlipY(false);
    r.transform().SetLocalScale({2, 0.5f, 1});
    EXPECT_EQ(r.bounds().size(), Vec3(2, 1, 0));
    EXPECT_EQ(r.bounds().extents, Vec3(1, 0.5f, 0));
    EXPECT_EQ(r.bounds().center, Vec3(3, 4.5f, 0));
    r.transform().SetLocalScale({1, 1, 1});
    r.transform().SetEulerAngles({0, 0, 90});
    // A quarter turn makes the 1 x 2 box 2 wide and 1 high. The comparison is approximate because
    // the rotation brings in float rounding.
    EXPECT_NEAR(r.bounds().size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(r.bounds().size().y, 1.0f, 1e-5f);
    r.SetSprite(nullptr);
    EXPECT_EQ(r.bounds().size(), Vec3(0, 0, 0));
}

TEST_F(RenderFixture, SpriteChangedCallbacksFireOnIdentityChangeOnly) {
    auto& r = MakeRenderer("reflected", {0, 0, 0});
    std::vector<std::string> seen;
    // Registered after MakeRenderer has set the sprite, so that first assignment is not recorded.
    const auto id = r.AddSpriteChangedCallback([&](SpriteRenderer& who) {
        seen.push_back(who.sprite() ? who.sprite()->name() : "none");
    });
    r.SetSprite(TallSprite());
    EXPECT_TRUE(seen.empty()) << "same sprite: no change";
    auto texture = std::make_shared<Texture2D>(16, 32);
    const SpritePtr lookalike = Sprite::Create("tall", texture, Rect(0, 0, 16, 32), Vec2(8, 0), 16);
    r.SetSprite(lookalike);
    EXPECT_EQ(seen, std::vector<std::string>{"tall"}) << "equal contents, other identity: a change";
    r.SetSprite(nullptr);
    EXPECT_EQ(seen.size(), 2u);

    LogCapture log;
    // The exception is caught and logged for each callback separately, so the counter registered
    // after this one still runs.
    r.AddSpriteChangedCallback([](SpriteRenderer&) { throw std::runtime_error("boom"); });
    int after = 0;
    r.AddSpriteChangedCallback([&](SpriteRenderer&) { ++after; });
    r.SetSprite(TallSprite());
    EXPECT_EQ(after, 1) << "a throwing callback does not stop the others";
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "boom"));

    r.RemoveSpriteChangedCallback(id);
    r.SetSprite(nullptr);
    // The three entries come from lookalike, null and the tall sprite. The second null falls after
    // the removal, so it raises only the after counter, to 2.
    EXPECT_EQ(seen.size(), 3u);

    SceneObject& copy = world.scene().Instantiate(r.object());
    copy.GetComponent<SpriteRenderer>()->SetSprite(TallSprite());
    EXPECT_EQ(after, 2) << "a copy does not take the callbacks";
}

TEST_F(RenderFixture, MaterialIsCopiedOnFirstAccessOnly) {
    auto shared = std::make_shared<Material>();
    shared->SetFloat("_Glow", 1.0f);
    auto& a = MakeRenderer("a", {0, 0, 0});
    auto& b = MakeRenderer("b", {0, 0, 0});
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    // The first call copies the shared material and puts the copy in its place on this renderer,
    // which is why sharedMaterial returns the copy too. Changing _Glow on it leaves b and the
    // original at 1.
    const auto own = a.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.material(), own) << "made once";
    EXPECT_EQ(a.sharedMaterial(), own);
    own->SetFloat("_Glow", 5.0f);
    EXPECT_EQ(shared->GetFloat("_Glow"), 1.0f);
    EXPECT_EQ(b.sharedMaterial(), shared);
    auto& plain = MakeRenderer("plain", {0, 0, 0});
    EXPECT_NE(plain.material(), nullptr) << "no shared material: a plain one";
}

TEST_F(RenderFixture, MasksAndTilemapRenderersJoinTheDrawOrder) {
    SceneObject& maskObject = world.scene().CreateObject("mask");
    auto& mask = maskObject.AddComponent<SpriteMask>();
    mask.SetSprite(TallSprite());
    auto& inside = MakeRenderer("inside", {0, -1, 0});
    inside.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(mask.bounds().center, Vec3(0, 1, 0));

    SceneObject& mapObject = world.scene().CreateObject("floor");
    auto& map = mapObject.AddComponent<Tilemap>();
    auto& tilemapRenderer = mapObject.AddComponent<TilemapRenderer>();
    tilemapRenderer.SetSortingLayerName("Ground");
    map.SetTile({-2, 1, 0}, std::make_shared<Tile>("t"));
    map.SetTile({3, 4, 0}, std::make_shared<Tile>("t"));
    // With cells one unit wide, the bounds run from the lower corner of cell (-2, 1) to the upper
    // corner of cell (3, 4), which is (4, 5).
    EXPECT_EQ(tilemapRenderer.bounds().min(), Vec3(-2, 1, 0));
    EXPECT_EQ(tilemapRenderer.bounds().max(), Vec3(4, 5, 0));
    EXPECT_EQ(tilemapRenderer.tilemap(), &map);
    // The floor leads through its Ground layer. The mask sorts at its centre, y 1, ahead of inside
    // at y 0, so a mask takes a place in the list just as a renderer does.
    EXPECT_EQ(Order(), (std::vector<std::string>{"floor", "mask", "inside"}));
}

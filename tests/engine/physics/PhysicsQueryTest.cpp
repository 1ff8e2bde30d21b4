#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Template.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

class PhysicsQueryTest : public ::testing::Test {
protected:
    TestWorld world;

    BoxCollider& Box(const std::string& name, Vec3 position, Vec2 size = {1, 1}) {
        SceneObject& o = world.scene().CreateObject(name);
        o.transform().SetPosition(position);
        auto& c = o.AddComponent<BoxCollider>();
        c.SetSize(size);
        return c;
    }
    CircleCollider& Circle(const std::string& name, Vec3 position, float radius) {
        SceneObject& o = world.scene().CreateObject(name);
        o.transform().SetPosition(position);
        auto& c = o.AddComponent<CircleCollider>();
        c.SetRadius(radius);
        return c;
    }
    // The pointer query the game makes: zero direction, distance 10, depth -0.1..0.1.
    RaycastHit Pointer(Vec2 p, LayerMask mask = LayerMask::Everything()) {
        return Physics::Raycast(p, Vec2::zero(), 10.0f, mask, -0.1f, 0.1f);
    }
    std::vector<std::string> NamesAt(Vec2 p, LayerMask mask = LayerMask::Everything(), float lo = -1e9f,
                                     float hi = 1e9f) {
        std::vector<std::string> names;
        for (const RaycastHit& h : Physics::RaycastAll(p, Vec2::zero(), 0.0f, mask, lo, hi))
            names.push_back(h.collider->object().name());
        return names;
    }
};

}  // namespace

TEST_F(PhysicsQueryTest, OverlappingHitsComeSmallestZFirstThenMostRecentlyCreated) {
    Box("back", {0, 0, 0.05f});
    Box("older", {0.2f, 0, 0});
    Box("newer", {-0.2f, 0, 0});
    Circle("front", {0, 0.1f, -0.05f}, 0.5f);

    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"front", "newer", "older", "back"}));
    const RaycastHit hit = Pointer({0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name(), "front");
    EXPECT_EQ(hit.point, Vec2(0, 0));
    EXPECT_EQ(hit.distance, 0.0f);

    // The winner does not depend on which collider the grid happens to list first.
    hit.collider->SetEnabled(false);
    EXPECT_EQ(Pointer({0, 0}).collider->object().name(), "newer");
}

TEST_F(PhysicsQueryTest, MaskAndDepthRangeFilterTheHits) {
    Layers::SetName(8, "Guys");
    auto& guy = Box("guy", {0, 0, 0});
    guy.object().SetLayer(8);
    Box("ground", {0, 0, 0});
    Box("deep", {0, 0, 0.1f});     // on the range's edge: included
    Box("deeper", {0, 0, 0.11f});  // outside

    EXPECT_EQ(NamesAt({0, 0}, LayerMask::FromNames({"Guys"})), std::vector<std::string>{"guy"});
    EXPECT_EQ(NamesAt({0, 0}, LayerMask::FromLayer(0), -0.1f, 0.1f), (std::vector<std::string>{"ground", "deep"}));
    EXPECT_TRUE(NamesAt({0, 0}, LayerMask{0}).empty());
    EXPECT_TRUE(NamesAt({0, 0}, LayerMask::Everything(), 0.5f, -0.5f).empty());  // an empty range

    // A layer change takes effect at once.
    guy.object().SetLayer(0);
    EXPECT_TRUE(NamesAt({0, 0}, LayerMask::FromNames({"Guys"})).empty());
    Layers::Reset();
}

TEST_F(PhysicsQueryTest, TriggersCountButDisabledInactiveAndDestroyedCollidersDoNot) {
    auto& trigger = Box("trigger", {0, 0, 0});
    trigger.SetIsTrigger(true);
    auto& off = Box("off", {0, 0, 0});
    off.SetEnabled(false);
    auto& hidden = Box("hidden", {0, 0, 0});
    hidden.object().SetActive(false);
    auto& doomed = Box("doomed", {0, 0, 0});

    const RaycastHit doomedHit = Pointer({0, 0});
    ASSERT_EQ(doomedHit.collider->object().name(), "doomed");
    world.scene().Destroy(doomed.object());
    // Pending destroy already takes it out of the queries.
    EXPECT_EQ(NamesAt({0, 0}), std::vector<std::string>{"trigger"});
    world.StepFrame();
    EXPECT_FALSE(doomedHit);  // the kept hit reads empty once its collider is gone
    EXPECT_EQ(PhysicsWorld::Current().colliderCount(), 3);

    hidden.object().SetActive(true);
    off.SetEnabled(true);
    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"hidden", "off", "trigger"}));
}

TEST_F(PhysicsQueryTest, WorldShapeFollowsTransformsAtOnce) {
    // Offset scaled by the parent's scale: position + offset x lossy scale.
    SceneObject& parent = world.scene().CreateObject("parent");
    parent.transform().SetLocalScale({2, 2, 1});
    SceneObject& child = parent.CreateChild("child");
    child.transform().SetLocalPosition({5, 0, 0});
    auto& box = child.AddComponent<BoxCollider>();
    box.SetOffset({1, 0});
    // Child world position is (10, 0); the offset adds 2; the unit box spans 2 world units.
    EXPECT_TRUE(Pointer({12.9f, 0.9f}));
    EXPECT_FALSE(Pointer({10.9f, 0}));

    // Moving the parent moves the collider with no step in between.
    parent.transform().SetPosition({0, 100, 0});
    EXPECT_FALSE(Pointer({12, 0}));
    EXPECT_TRUE(Pointer({12, 100}));

    // A quarter turn turns the offset and the box with it.
    parent.transform().SetRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(Pointer({0, 112}));
    box.SetSize({2, 0.5f});  // now 4 x 1 in world units, long side along y
    EXPECT_TRUE(Pointer({0.4f, 113.9f}));
    EXPECT_FALSE(Pointer({0.6f, 112}));
}

TEST_F(PhysicsQueryTest, CircleRadiusScalesByTheLargerAxis) {
    auto& c = Circle("c", {0, 0, 0}, 1);
    c.transform().SetLocalScale({0.5f, 3, 1});
    EXPECT_TRUE(Pointer({2.9f, 0}));
    EXPECT_FALSE(Pointer({3.1f, 0}));
    c.SetRadius(-1);  // stored as 0: only the centre
    EXPECT_EQ(c.radius(), 0.0f);
    EXPECT_TRUE(Pointer({0, 0}));
    EXPECT_FALSE(Pointer({0.01f, 0}));
}

TEST_F(PhysicsQueryTest, RayHitsComeNearestFirstWithinTheDistance) {
    Box("far", {6, 0, 0});
    Box("near", {3, 0, 0});
    Circle("off-line", {3, 3, 0}, 0.5f);
    const auto hits = Physics::RaycastAll({0, 0}, {2, 0}, 10);  // direction need not be unit length
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->object().name(), "near");
    EXPECT_FLOAT_EQ(hits[0].distance, 2.5f);
    EXPECT_FLOAT_EQ(hits[0].point.x, 2.5f);
    EXPECT_EQ(hits[1].collider->object().name(), "far");
    EXPECT_EQ(Physics::RaycastAll({0, 0}, {1, 0}, 5).size(), 1u);
    EXPECT_FALSE(Physics::Raycast({0, 0}, {-1, 0}, 100));
}

TEST_F(PhysicsQueryTest, NonFiniteInputFindsNothing) {
    Box("b", {0, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast({nan, 0}, Vec2::zero()));
    EXPECT_FALSE(Physics::Raycast({0, 0}, {nan, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0}, Vec2::zero(), 1, LayerMask::Everything(), nan, 1));
}

TEST_F(PhysicsQueryTest, TemplatePrototypesAreNotInTheWorldButTheirCopiesAre) {
    Template crop("Crop", [](SceneObject& root) { root.AddComponent<CircleCollider>().SetRadius(0.25f); });
    crop.prototype();
    EXPECT_EQ(PhysicsWorld::Current().colliderCount(), 0);
    SceneObject& copy = world.scene().Instantiate(crop, Vec3{4, 4, 0}, Quaternion::identity());
    ASSERT_TRUE(Pointer({4.2f, 4}));
    EXPECT_EQ(Pointer({4.2f, 4}).collider->object().handle(), copy.handle());
    EXPECT_EQ(Pointer({4.2f, 4}).collider->attachedBody(), nullptr);
}

TEST_F(PhysicsQueryTest, ManyMoversStayFindableWhereverTheyGo) {
    // More movers than the grid keeps aside before it rebuilds, each checked right after its move.
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 150; ++i) boxes.push_back(&Box("b" + std::to_string(i), {i * 3.0f, 0, 0}, {0.5f, 0.5f}));
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 150; ++i) {
            const Vec3 to{-50.0f - i * 3.0f, 40.0f * (round + 1), 0};
            boxes[static_cast<std::size_t>(i)]->transform().SetPosition(to);
            const RaycastHit hit = Pointer({to.x + 0.2f, to.y});
            ASSERT_TRUE(hit) << "round " << round << " box " << i;
            ASSERT_EQ(hit.collider->object().name(), "b" + std::to_string(i));
            ASSERT_FALSE(Pointer({i * 3.0f, 0})) << "old place of box " << i;
        }
    }
    // Small moves inside the same cells.
    boxes[0]->transform().SetPosition(boxes[0]->transform().position() + Vec3(0.1f, 0, 0));
    EXPECT_TRUE(Pointer({-50.0f + 0.1f + 0.24f, 80}));
}

TEST_F(PhysicsQueryTest, OverlapBoxFindsCollidersTouchingTheBoxWithTheSameOrderAndFilters) {
    Layers::SetName(9, "Obstacles");
    auto& wall = Box("wall", {3.5f, 3.5f, 0});  // the cell (3, 3)
    wall.object().SetLayer(9);
    auto& tree = Circle("tree", {6, 3.5f, 0}, 0.4f);
    tree.object().SetLayer(9);
    const LayerMask obstacles = LayerMask::FromNames({"Obstacles"});

    EXPECT_EQ(Physics::OverlapBox({3.5f, 3.5f}, {1, 1}, obstacles).collider->object().name(), "wall");
    EXPECT_TRUE(Physics::OverlapBox({4.5f, 3.5f}, {1, 1}, obstacles));         // shares an edge
    EXPECT_FALSE(Physics::OverlapBox({4.5f, 3.5f}, {0.98f, 0.98f}, obstacles));  // a node box kept inside its cell
    EXPECT_TRUE(Physics::OverlapBox({5.5f, 3.5f}, {0.98f, 0.98f}, obstacles));   // the tree's circle reaches in
    EXPECT_FALSE(Physics::OverlapBox({3.5f, 3.5f}, {1, 1}, LayerMask::FromLayer(0)));
    Box("newer", {3.5f, 3.5f, 0}).object().SetLayer(9);
    EXPECT_EQ(Physics::OverlapBox({3.5f, 3.5f}, {0.5f, 0.5f}, obstacles).collider->object().name(), "newer");
    Layers::Reset();
}

TEST_F(PhysicsQueryTest, ShapesFollowEveryChangeAboveThemAndTheirOwnSettings) {
    // root > mid > leaf; the leaf's unit box sits at (1, 0) from the case's origin. Each case
    // queries first (the shapes are read), changes one thing, then asks at the new and the old
    // place.
    struct Rig {
        SceneObject* root;
        SceneObject* mid;
        SceneObject* other;  // a second root, 50 above
        BoxCollider* box;
    };
    struct Case {
        const char* name;
        void (*change)(Rig&);
        Vec2 now;      // relative to the case's origin
        bool oldGone;  // the old place (1, 0) no longer holds it
        // When set, the change is made while the collider is hidden this way (queries miss it
        // meanwhile), and it is shown again after.
        void (*show)(Rig&, bool) = nullptr;
    };
    const auto moveRootUp = [](Rig& r) { r.root->transform().SetPosition(r.root->transform().position() + Vec3(0, 50, 0)); };
    const Case cases[] = {
        {"root moved", moveRootUp, {1, 50}, true},
        {"mid scaled", [](Rig& r) { r.mid->transform().SetLocalScale({3, 3, 1}); }, {4.2f, 0}, true},
        {"root turned", [](Rig& r) { r.root->transform().SetLocalEulerAngles({0, 0, 90}); }, {0, 1}, true},
        {"leaf re-parented", [](Rig& r) { r.box->transform().SetParent(&r.other->transform(), false); }, {1, 50}, true},
        {"mid re-parented", [](Rig& r) { r.mid->transform().SetParent(&r.other->transform(), false); }, {1, 50}, true},
        {"size changed", [](Rig& r) { r.box->SetSize({6, 1}); }, {3.8f, 0}, false},
        {"offset changed", [](Rig& r) { r.box->SetOffset({0, 5}); }, {1, 5}, true},
        {"moved while disabled", moveRootUp, {1, 50}, true, [](Rig& r, bool on) { r.box->SetEnabled(on); }},
        {"moved while inactive", moveRootUp, {1, 50}, true, [](Rig& r, bool on) { r.mid->SetActive(on); }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 1000.0f;
        Rig r;
        r.root = &world.scene().CreateObject("root");
        r.root->transform().SetPosition({x, 0, 0});
        r.other = &world.scene().CreateObject("other");
        r.other->transform().SetPosition({x, 50, 0});
        r.mid = &r.root->CreateChild("mid");
        SceneObject& leaf = r.mid->CreateChild("leaf");
        leaf.transform().SetLocalPosition({1, 0, 0});
        r.box = &leaf.AddComponent<BoxCollider>();
        ASSERT_TRUE(Pointer({x + 1, 0}));
        ASSERT_FALSE(Pointer({x + c.now.x, c.now.y}));
        if (c.show) c.show(r, false);
        c.change(r);
        if (c.show) {
            ASSERT_FALSE(Pointer({x + c.now.x, c.now.y}));
            c.show(r, true);
        }
        const RaycastHit hit = Pointer({x + c.now.x, c.now.y});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider.Get(), r.box);
        EXPECT_EQ(static_cast<bool>(Pointer({x + 1, 0})), !c.oldGone);
    }
}

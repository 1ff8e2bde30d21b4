/*
 * Checks the transform hierarchy: conversion between local and world values, reparenting, and the
 * counters that tell whether something moved. A world value is built by applying the parent's
 * scale, then its rotation, then its position, and the setters for world values run that backwards
 * to store local ones. The expected numbers follow from this order. Later tests compare a
 * transform's stamp with the global change count to find out whether its placement may have
 * changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// False for NaN as well as for infinity, so it catches both 0/0 and 1/0.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A parent with one child. The members initialise in the order written, so the world must come
// before the parent and the parent before the child.
struct Pair {
    TestWorld world;
    Transform& parent = world.scene().CreateObject("P").transform();
    Transform& child = world.scene().CreateObject("C", &parent.object()).transform();
};

TEST(Transform, WorldAndLocalThroughAParent) {
    Pair p;
    p.parent.SetPosition({10, 5, 0});
    p.parent.SetLocalEulerAngles({0, 0, 90});
    p.parent.SetLocalScale({2, 2, 1});
    p.child.SetLocalPosition({1, 0, 0});
    // The local (1, 0, 0) scales to (2, 0, 0), turns to (0, 2, 0) and is then moved by (10, 5, 0).
    ExpectNear(p.child.position(), {10, 7, 0});  // scaled by 2, turned 90 degrees
    p.child.SetPosition({10, 5, 0});
    ExpectNear(p.child.localPosition(), {0, 0, 0});
    ExpectNear(p.child.eulerAngles(), {0, 0, 90});
    ExpectNear(p.child.lossyScale(), {2, 2, 1});
    ExpectNear(p.child.right(), {0, 1, 0});
    ExpectNear(p.child.up(), {-1, 0, 0});
    // Points take scale, rotation and position: (1, 1, 0) becomes (2, 2, 0), then (-2, 2, 0), then
    // (8, 7, 0). Vectors leave the position out, so (1, 0, 0) ends at (0, 2, 0).
    ExpectNear(p.parent.TransformPoint({1, 1, 0}), {8, 7, 0});
    ExpectNear(p.parent.InverseTransformPoint({8, 7, 0}), {1, 1, 0});
    ExpectNear(p.parent.TransformVector({1, 0, 0}), {0, 2, 0});
    ExpectNear(p.parent.InverseTransformVector({0, 2, 0}), {1, 0, 0});
}

TEST(Transform, ZeroScaleAxesGiveFiniteInverses) {
    Pair p;
    p.parent.SetLocalScale({1, 0.99f, 0});  // a UI squash with z 0
    p.child.SetLocalPosition({1, 2, 3});
    Vec3 world = p.child.position();
    EXPECT_TRUE(Finite(world));
    EXPECT_EQ(world.z, 0.0f);
    Vec3 back = p.parent.InverseTransformPoint({5, 5, 5});
    EXPECT_TRUE(Finite(back));
    EXPECT_EQ(back.z, 0.0f);  // 1/0 taken as 0 on that axis
    // The z of 4 cannot be reached under a z scale of 0. The setter must still store a finite
    // local value, or NaN would spread to everything below it.
    p.child.SetPosition({4, 4, 4});
    EXPECT_TRUE(Finite(p.child.localPosition()));
    EXPECT_TRUE(Finite(p.parent.InverseTransformVector({1, 1, 1})));
    p.parent.SetLocalScale({0, 0, 0});
    EXPECT_TRUE(Finite(p.parent.InverseTransformPoint({1, 1, 1})));
    EXPECT_TRUE(Finite(p.child.lossyScale()));
}

TEST(Transform, NegativeXScaleFlipsAndReadsBackAsAMirror) {
    Pair p;
    p.parent.SetLocalScale({-1, 1, 1});
    p.child.SetLocalPosition({2, 0, 0});
    ExpectNear(p.child.position(), {-2, 0, 0});
    // The child's own scale is 1, so the -1 is inherited, and the sign must survive instead of
    // coming back as a plain length.
    ExpectNear(p.child.lossyScale(), {-1, 1, 1});
    ExpectNear(p.parent.InverseTransformPoint({-2, 0, 0}), {2, 0, 0});
}

TEST(Transform, EulerAnglesReadBackNormalisedTo360) {
    Pair p;
    p.parent.SetLocalEulerAngles({0, 0, -10});
    // Exact comparison works here because the angle was given as Euler degrees: -10 + 360 = 350.
    // Angles worked out through a parent or a quaternion get a tolerance instead.
    EXPECT_EQ(p.parent.localEulerAngles().z, 350.0f);
    EXPECT_EQ(p.parent.eulerAngles().z, 350.0f);
    p.parent.SetEulerAngles({0, 0, 370});
    EXPECT_EQ(p.parent.eulerAngles().z, 10.0f);
    p.child.SetEulerAngles({0, 0, -30});  // under a parent at 10
    EXPECT_NEAR(p.child.eulerAngles().z, 330.0f, 1e-3f);
    // The parent stands at 10 after being set to 370, so a world angle of -30 needs a local one of
    // -40, read back as 320.
    EXPECT_NEAR(p.child.localEulerAngles().z, 320.0f, 1e-3f);
    p.parent.SetLocalRotation(Quaternion::Euler(0, 0, -90));
    EXPECT_NEAR(p.parent.localEulerAngles().z, 270.0f, 1e-3f);
}

TEST(Transform, SetParentKeepsWorldPlacementOrLocalValues) {
    Pair p;
    p.parent.SetPosition({5, 0, 0});
    p.parent.SetLocalScale({2, 2, 2});
    Transform& loose = p.world.scene().CreateObject("L").transform();
    loose.SetPosition({7, 1, 0});
    // Keeping the world placement is the default. The local position becomes ((7 - 5) / 2, 1 / 2)
    // = (1, 0.5), and the local scale must halve for the world scale to stay 1.
    loose.SetParent(&p.parent);
    ExpectNear(loose.position(), {7, 1, 0});
    ExpectNear(loose.localPosition(), {1, 0.5f, 0});
    ExpectNear(loose.lossyScale(), {1, 1, 1});
    // With false the local values stay and the world placement changes: (1, 0.5) is now the world
    // position, and under the parent again it gives 1 * 2 + 5 = 7 and 0.5 * 2 = 1.
    loose.SetParent(nullptr, false);
    ExpectNear(loose.position(), {1, 0.5f, 0});
    loose.SetParent(&p.parent, false);
    ExpectNear(loose.position(), {7, 1, 0});
    EXPECT_EQ(loose.parent(), &p.parent);
    EXPECT_EQ(p.parent.childCount(), 2);
    EXPECT_TRUE(loose.IsChildOf(p.parent));
}

TEST(Transform, ChangeCountRisesOnEveryMove) {
    Pair p;
    // The count is static and shared by all transforms, so the test compares it with an earlier
    // reading and accepts a larger rise.
    const auto before = Transform::changeCount();
    p.child.SetLocalPosition({1, 1, 1});
    p.child.SetParent(nullptr);
    p.child.SetLocalEulerAngles({0, 0, 5});
    EXPECT_GE(Transform::changeCount(), before + 3);
}

TEST(Transform, PlacementStampCoversTheSubtreeOfEveryMoveAndNewParent) {
    TestWorld world;
    Transform& root = world.scene().CreateObject("root").transform();
    Transform& mid = world.scene().CreateObject("mid", &root.object()).transform();
    Transform& leaf = world.scene().CreateObject("leaf", &mid.object()).transform();
    Transform& aside = world.scene().CreateObject("aside").transform();
    std::uint64_t read = Transform::changeCount();
    // Whether the transform may have moved since `read`, then read again.
    auto movedSince = [&read](const Transform& t) { return t.placementStamp() > read; };

    // A move marks the whole subtree below it, but neither its ancestors nor unrelated objects.
    // Each step first takes a fresh reading, so that earlier moves do not count again.
    root.SetPosition({1, 2, 0});
    EXPECT_TRUE(movedSince(leaf));
    EXPECT_TRUE(movedSince(mid));
    EXPECT_FALSE(movedSince(aside));
    read = Transform::changeCount();
    mid.SetLocalScale({2, 2, 1});
    EXPECT_TRUE(movedSince(leaf));
    EXPECT_FALSE(movedSince(root));
    read = Transform::changeCount();
    leaf.SetLocalRotation(Quaternion::Euler(0, 0, 30));
    EXPECT_TRUE(movedSince(leaf));
    EXPECT_FALSE(movedSince(mid));
    read = Transform::changeCount();
    // Even with the local values kept, a new parent changes where mid and leaf stand, while the
    // new parent itself has not moved.
    mid.SetParent(&aside, false);
    EXPECT_TRUE(movedSince(leaf));
    EXPECT_FALSE(movedSince(aside));
    read = Transform::changeCount();
    aside.SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(movedSince(leaf)) << "the moves of a parent that had no children before reach them";
    read = Transform::changeCount();
    aside.object().SetName("renamed");
    mid.SetSiblingIndex(0);
    EXPECT_FALSE(movedSince(leaf)) << "nothing that places it changed";
}

}  // namespace

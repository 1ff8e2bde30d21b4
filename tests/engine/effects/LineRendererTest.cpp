/*
 * Tests the point list, the bounds and the look settings of a line. The position count fixes the
 * size of the list, and the point setters write only inside it. Bounds are worked out from those
 * points, and whether they are read as world or local coordinates depends on the useWorldSpace
 * setting.
 */
#include "engine/effects/LineRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/TestWorld.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
class LineRendererTest : public ::testing::Test {
protected:
    TestWorld world;
    LineRenderer& line = world.scene().CreateObject("Outline").AddComponent<LineRenderer>();
};
}  // namespace

TEST_F(LineRendererTest, PointsAreCheckedAndSetInPlace) {
    line.SetPositionCount(4);
    // Growing the count fills the new slots with zero points.
    EXPECT_EQ(line.GetPosition(3), Vec3::zero());
    const std::vector<Vec3> corners{{0, 0, 0}, {11, 0, 0}, {11, 8.8f, 0}, {0, 8.8f, 0}, {99, 99, 0}};
    line.SetPositions(corners);  // only as many as the count
    EXPECT_EQ(line.positionCount(), 4);
    EXPECT_EQ(line.GetPosition(2), Vec3(11, 8.8f, 0));
    line.SetPosition(0, {-1, -1, 0});
    std::vector<Vec3> out(2);
    // A buffer shorter than the line is filled as far as it goes, and the return value is the
    // number copied, here 2 of 4.
    EXPECT_EQ(line.GetPositions(out), 2);
    EXPECT_EQ(out[0], Vec3(-1, -1, 0));

    // Valid indices run from 0 to count - 1, so with 4 points index 4 is already outside.
    EXPECT_THROW(line.GetPosition(4), std::out_of_range);
    EXPECT_THROW(line.SetPosition(-1, {}), std::out_of_range);
    EXPECT_THROW(line.SetPositionCount(-2), std::invalid_argument);
    line.SetPositionCount(2);  // shrinking keeps the first points
    EXPECT_EQ(line.GetPosition(1), Vec3(11, 0, 0));
}

TEST_F(LineRendererTest, BoundsComeFromThePointsInEitherSpace) {
    line.transform().SetPosition({10, 0, 0});
    line.SetPositionCount(2);
    line.SetPosition(0, {10, 0, 0});
    line.SetPosition(1, {14, 2, 0});
    // World points (the default): the local box is seen from the object.
    EXPECT_EQ(line.localBounds().center, Vec3(2, 1, 0));
    // The points span x 10 to 14 and y 0 to 2, so the world centre is (12, 1, 0). Taking off the
    // object's x of 10 gives the local centre of 2.
    EXPECT_EQ(line.bounds().center, Vec3(12, 1, 0));
    EXPECT_EQ(line.bounds().size(), Vec3(4, 2, 0));

    // The stored points do not change, only their meaning: the centre (12, 1, 0) is now local, and
    // the object's offset puts it at x = 22.
    line.SetUseWorldSpace(false);
    EXPECT_EQ(line.localBounds().center, Vec3(12, 1, 0));
    EXPECT_EQ(line.bounds().center, Vec3(22, 1, 0));

    // With no points there is no minimum or maximum to take, so the box must fall back to zero
    // size.
    line.SetPositionCount(0);
    EXPECT_EQ(line.localBounds().size(), Vec3::zero());
}

TEST_F(LineRendererTest, LookSettingsKeepWhatWasSetAndClampVertexCounts) {
    line.SetStartWidth(0.2f);
    line.SetEndWidth(0.2f);
    line.SetNumCornerVertices(4);
    line.SetNumCapVertices(-3);
    line.SetLoop(true);
    line.SetStartColor(Color(1, 1, 1, 0.5f));
    line.SetSortingLayerName("Hovering");
    EXPECT_EQ(line.startWidth(), 0.2f);
    EXPECT_EQ(line.numCornerVertices(), 4);
    // The -3 set above is raised to 0 rather than rejected, unlike a negative position count,
    // which throws.
    EXPECT_EQ(line.numCapVertices(), 0);
    EXPECT_TRUE(line.loop());
    EXPECT_EQ(line.startColor().a, 0.5f);
    EXPECT_EQ(line.sortingLayerName(), "Hovering");

    // A copy (Instantiate of a template line) keeps points and look.
    line.SetPositionCount(1);
    SceneObject& copy = world.scene().Instantiate(line.object());
    const LineRenderer* other = copy.GetComponent<LineRenderer>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->positionCount(), 1);
    EXPECT_TRUE(other->loop());
}

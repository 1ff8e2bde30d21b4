/*
 * Takes one player through play, pause and clip changes in a single sequence, each check resting
 * on the state the calls before it left.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

TEST(VideoPlayer, PlayAndPauseSwitchTheState) {
    TestWorld world;
    auto& player = world.scene().CreateObject("Tutorial").AddComponent<VideoPlayer>();
    player.Play();
    EXPECT_FALSE(player.isPlaying());  // no clip: nothing to play
    player.SetClip("tutorial_move");
    player.Play();
    EXPECT_TRUE(player.isPlaying());
    player.Pause();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.isPaused());
    player.Play();
    EXPECT_TRUE(player.isPlaying());
    // Set while playing, so the check below shows that changing the clip stops playback.
    player.SetClip("tutorial_build");
    EXPECT_FALSE(player.isPlaying());
}

// The river on the tiny farm: the shore found from the river's tiles, the bank and its flow, the
// details along it, the in-water objects along the shore and the creek.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Tilemap.h"
#include "game/farm/FarmTileData.h"
#include "game/scene/RiverScene.h"
#include "game/world/RiverDetailManager.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::Vec3i;

bool IsSprite(const engine::SpritePtr& s, const char* name) { return s && s->name() == name; }

TEST(RiverScenario, TheStartFindsTheShoreAndListsItForWaterFetching) {
    engine::LogCapture log;
    TinyFarm farm;
    farm.Step(2);
    Manager& m = farm.manager();
    RiverDetailManager& river = *RiverDetailManager::Instance();

    // The river's one row under the farm, x 0..7: every cell is its run's top.
    std::vector<Vec3i> shore;
    for (int x = 0; x < 8; ++x) shore.emplace_back(x, -1, 0);
    EXPECT_TRUE(river.ranShoreCheck);
    EXPECT_EQ(river.shoreTilePositions, shore);
    ASSERT_EQ(m.riverData.size(), shore.size());
    for (std::size_t i = 0; i < shore.size(); ++i) {
        const auto& record = m.riverData[i];
        EXPECT_EQ(record->tilePos, engine::Vec2i(shore[i].x, shore[i].y));
        EXPECT_TRUE(record->riverTile);
        EXPECT_NE(std::find(m.waterTiles.begin(), m.waterTiles.end(), record), m.waterTiles.end());
    }

    // The top row is the bank, the row under it flowing water; both run their frames.
    engine::Tilemap& map = *m.riverTilemap;
    EXPECT_TRUE(IsSprite(map.GetSprite({3, -1, 0}), "river_Bank_0"));
    map.SetTile({3, -2, 0}, RiverWaterTile());
    EXPECT_TRUE(IsSprite(map.GetSprite({3, -2, 0}), "river_Flow_0"));
    EXPECT_TRUE(IsSprite(map.GetSprite({3, -1, 0}), "river_Bank_0"));
    EXPECT_EQ(map.GetAnimationFrameCount({3, -1, 0}), 4);
    EXPECT_EQ(map.GetAnimationFrameCount({3, -2, 0}), 4);

    // Reeds, a rush and a stone stand along the bank; the swaying ones ride the wind's job.
    EXPECT_EQ(river.spawnedWaterObs.size(), 4u);
    EXPECT_EQ(river.swayableTransforms.size(), 3u);
    EXPECT_TRUE(river.swayJobRunning);

    // Thirty in-water objects: the ones that fit are placed along the shore, 2.5 apart, hidden.
    const auto inWater = river.InWaterObjects();
    ASSERT_EQ(inWater.size(), 30u);
    std::vector<engine::Vec3> placed;
    for (const auto& r : inWater) {
        EXPECT_FALSE(r.obRef->activeSelf());
        // Each plays its clip once.
        const engine::AnimatorStateInfo state = r.animRef->GetCurrentStateInfo(0);
        EXPECT_FALSE(state.clipName.empty());
        EXPECT_FALSE(state.loop);
        if (!r.currentlyPlaced) continue;
        const engine::Vec3 p = r.transformRef->position();
        EXPECT_EQ(p.y, -1.5f);
        EXPECT_GE(p.x, 0.5f);
        EXPECT_LE(p.x, 7.5f);
        for (const engine::Vec3& q : placed) EXPECT_GE(engine::Vec3::Distance(p, q), 2.5f);
        placed.push_back(p);
    }
    EXPECT_GE(placed.size(), 2u);

    // The creek plays, tagged for the positional fade, on the effects group.
    EXPECT_TRUE(river.enabledCreekSound);
    const engine::AudioSource& creek = *river.riverAudioSource;
    EXPECT_EQ(creek.object().tag(), "NoiseMaker");
    EXPECT_TRUE(creek.loop());
    EXPECT_TRUE(creek.isPlaying());

    // Nothing of the river is missing its art or its sound.
    for (const auto& e : log.Entries()) {
        const bool missing = e.text.find("not found") != std::string::npos || e.text.find("no clip") != std::string::npos;
        const bool river = e.text.find("river") != std::string::npos || e.text.find("River") != std::string::npos;
        EXPECT_FALSE(missing && river) << e.text;
    }
}

}  // namespace

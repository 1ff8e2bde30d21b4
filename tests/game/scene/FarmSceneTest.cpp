// The game's farm scene: built as the scene data would build it, it starts a new farm in slot 0
// at once and plays headless.
#include "game/scene/FarmScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/InputField.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/save/SaveManager.h"
#include "game/workers/LittleGuy.h"

namespace {

using engine::Vec3i;

// Each test gets its own fixture and so its own world and a newly built farm. The order in SetUp
// matters: the farm starts while the scene is loading, so the statics, the random seed and the
// data folder have to be in place before that.
class FarmSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These two are static and outlive a fixture, so an earlier test in the same process could
        // leave its state in them.
        Manager::ResetStatics();
        SaveManager::saving = false;
        // A fixed seed makes the random choices the same on each run.
        engine::Random::InitState(5);
        // The process id keeps test processes that run side by side out of each other's folders.
        // Tests within one process share the name, which is why the folder is emptied before it is
        // made.
        dir_ = std::filesystem::temp_directory_path() / ("tillfolk-farmscene-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::App::SetDataDir(dir_.string());
        world_.LoadScene(FarmSceneDefinition());
    }
    // Runs before the members are destroyed, so the world is still there when its data folder
    // goes.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Manager& manager() { return *Manager::Find(); }

    std::filesystem::path dir_;
    engine::TestWorld world_;
};

// No frame is stepped here, so all that is checked must already be done when LoadScene returns.
TEST_F(FarmSceneTest, StartsANewFarmInSlotZeroAtOnce) {
    Manager& m = manager();
    EXPECT_TRUE(m.Started());
    EXPECT_EQ(m.GoldCurrency(), 1);
    EXPECT_EQ(m.currentSetFarmName, "Untitled Plotmere");
    EXPECT_EQ(m.farmNameChanger->text(), "Untitled Plotmere");
    ASSERT_NE(SaveManager::instance.Get(), nullptr);
    EXPECT_EQ(SaveManager::instance->currentSaveSlotSelected, 0);
    EXPECT_EQ(SaveManager::instance->currentSaveTxt, "mainsave.txt");
    EXPECT_EQ(world_.scene().name(), "Main");
}

TEST_F(FarmSceneTest, HasOneStorageAndItsWorkers) {
    Manager& m = manager();
    ASSERT_EQ(m.markets.size(), 1u);
    EXPECT_TRUE(m.markets[0]->activeSelf());
    EXPECT_TRUE(m.markets[0]->GetComponent<BuildingRef>()->isPlaced);
    EXPECT_EQ(m.littleGuys.size(), 2u);
    EXPECT_EQ(m.baseGuys.size(), 0u) << "the scene lists none before start";
    EXPECT_NE(engine::Camera::Main(), nullptr);
}

TEST_F(FarmSceneTest, FourteenTilemapsWithTheAuthoredLayout) {
    Manager& m = manager();
    const engine::Ref<engine::Tilemap> maps[] = {
        m.farmTilemap,      m.flooringTilemap,      m.buildingTilemap,     m.fertilizerTilemap, m.overlayTilemap,
        m.pergolaTilemap,   m.waterTilemap,         m.riverTilemap,        m.underwaterTilemap, m.deepwaterTilemap,
        m.mainMenuTilemap,  m.debugTilemap,         m.pastureMarkerTilemap, m.decorationMarkerTilemap,
    };
    // Two fields that share one tilemap would leave fewer than fourteen entries in the set. Each
    // map is asserted to exist before it goes in.
    std::set<engine::Tilemap*> distinct;
    for (const auto& map : maps) {
        ASSERT_TRUE(map);
        distinct.insert(map.Get());
    }
    EXPECT_EQ(distinct.size(), 14u);

    const FarmLayout l = FarmLayout::Authored();
    engine::Tilemap& farm = *m.farmTilemap;
    // The bounds must match the layout's farm rectangle exactly, so a tile painted outside it on
    // this map would fail the test. The river therefore has a map of its own.
    const engine::Box3i bounds = farm.cellBounds();
    EXPECT_EQ(bounds.xMin(), l.farm.x);
    EXPECT_EQ(bounds.yMin(), l.farm.y);
    EXPECT_EQ(bounds.size.x, l.farm.width);
    EXPECT_EQ(bounds.size.y, l.farm.height);
    // Forest all around, grass, dry and wet dirt and a pond in the clearing.
    EXPECT_EQ(farm.GetTile(Vec3i(l.farm.x, l.farm.y, 0)), m.forestTile.get());
    // The last cell of a span is its start plus its width less one: a span from -4 with width 8
    // ends at 3. Without the -1 the check would read the cell just outside.
    EXPECT_EQ(farm.GetTile(Vec3i(l.owned.x + l.owned.width - 1, l.owned.y + l.owned.height - 1, 0)), m.farm_Empty.get());
    EXPECT_EQ(farm.GetTile(Vec3i(l.dirt.x + l.dirt.width - 1, l.dirt.y, 0)), m.farm_Unwatered.get());
    EXPECT_EQ(farm.GetTile(Vec3i(l.watered.x, l.watered.y, 0)), m.farm_Watered.get());
    EXPECT_EQ(farm.GetTile(Vec3i(l.pond.x, l.pond.y, 0)), SaveManager::instance->pondTile.get());
    EXPECT_EQ(SaveManager::instance->forestTile, m.forestTile);
    // The river band runs under the grid, the whole width of the farm.
    for (int x : {l.farm.x, l.farm.x + l.farm.width - 1}) {
        // One row below the farm's lowest, tested at the first and last column. The river map must
        // have a tile there and the farm map none.
        EXPECT_NE(m.riverTilemap->GetTile(Vec3i(x, l.farm.y - 1, 0)), nullptr);
        EXPECT_EQ(farm.GetTile(Vec3i(x, l.farm.y - 1, 0)), nullptr);
    }
    EXPECT_GT(m.mainMenuTilemap->GetUsedTilesCount(), 0);
}

TEST_F(FarmSceneTest, PlaysTenSecondsHeadlessWithoutErrors) {
    // Has to exist before the frames are stepped, since it gathers what is logged while it is
    // alive.
    engine::LogCapture log;
    // 600 frames for ten seconds is 60 frames a second.
    world_.StepFrames(600);
    Manager& m = manager();
    EXPECT_TRUE(m.Started());
    EXPECT_TRUE(m.graphScannedAtStart);
    for (const auto& e : log.Entries()) {
        EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    }
}

}  // namespace

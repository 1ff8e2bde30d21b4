/*
 * Drives a river manager inside a bare engine world and checks the shore it finds, where it puts
 * in-water objects, how these are shown and hidden, the sway hand-off and the creek's position.
 * The shore scan, the position search and the template check are called directly, with no frame
 * stepped. The other tests go through RiverWorld, whose Make fills the river while its object is
 * inactive and then switches it on. Where exact results matter, random draws are scripted, so
 * values must be pushed in the order in which the river draws them.
 */
#include "game/world/RiverDetailManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/math/Random.h"
#include "engine/math/ScriptedRandom.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Tile.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/world/PlantShakeManager.h"

using engine::Vec3;
using engine::Vec3i;
using Record = RiverDetailManager::RiverObject;

namespace {

// Entries are counted by equality with this text, so a reworded warning in the manager has to be
// changed here too.
const std::string kFailed = "Failed to find a suitable random position avoiding transforms.";

// The returned map belongs to the world's scene and must not outlive it. An empty cell list gives
// a map without tiles, which is how the tests build a river with no shore.
engine::Tilemap& RiverMap(engine::TestWorld& world, const std::vector<Vec3i>& cells) {
    auto& map = world.scene().CreateObject("River").AddComponent<engine::Tilemap>();
    // One tile object is shared by the maps of all tests, since what matters here is which cells
    // are filled and not what the tile looks like.
    static const auto water = std::make_shared<engine::Tile>("water");
    for (Vec3i c : cells) map.SetTile(c, water);
    return map;
}

// An in-water template whose clip lasts half a second and plays once.
engine::Template Leap() {
    // Built on the first call and shared by every template made afterwards. The false passed to
    // the clip turns looping off, which the show-once test depends on.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Leap");
        c->AddState("Leap", c->AddClip(engine::AnimationClip("Leap", 0.5f, false)));
        return c;
    }();
    // The builder uses the controller without capturing it. That works because the variable is
    // static, so the builder may run long after Leap() has returned.
    return engine::Template("Leap", [](engine::SceneObject& root) {
        root.AddComponent<engine::SpriteRenderer>();
        // Without an Animator the template would be refused by CheckInWaterPrefabs.
        root.AddComponent<engine::Animator>().SetController(controller);
    });
}

// A river on a test world: a Manager that only answers `started` (its own frame is off), a
// camera, and the river manager filled before it is created.
struct RiverWorld {
    // Must stay the first member: the manager and the camera are created in its scene by the
    // initialisers, which run in declaration order.
    engine::TestWorld world;
    Manager& manager;
    engine::Camera& camera;
    // Null until Make has run; the scene owns the component.
    RiverDetailManager* river = nullptr;

    explicit RiverWorld(double frameSeconds = 1.0 / 60.0)
        : world(frameSeconds),
          manager(world.scene().CreateObject("Manager").AddComponent<Manager>()),
          camera(MakeCamera(world)) {
        manager.SetEnabled(false);
    }
    static engine::Camera& MakeCamera(engine::TestWorld& w) {
        engine::SceneObject& ob = w.scene().CreateObject("Main Camera");
        // Make does not hand the camera to the river, so the tag is what marks it as the main one.
        ob.SetTag("MainCamera");
        return ob.AddComponent<engine::Camera>();
    }
    // The river over the cells; `fill` sets scene values before the manager is created.
    RiverDetailManager& Make(const std::vector<Vec3i>& cells, const std::function<void(RiverDetailManager&)>& fill = {}) {
        engine::Tilemap& map = RiverMap(world, cells);
        engine::SceneObject& ob = world.scene().CreateObject("RiverDetailManager");
        // The object stays inactive while its component is added and filled. If it were active
        // from the start, the manager would come to life before it had a tilemap or templates.
        ob.SetActive(false);
        river = &ob.AddComponent<RiverDetailManager>();
        river->riverWaterTilemap = engine::Ref<engine::Tilemap>(map);
        // Set before fill runs, so a test may still replace the template list.
        river->inWaterPrefabs = {Leap()};
        if (fill) fill(*river);
        ob.SetActive(true);
        return *river;
    }
};

// A run is an unbroken vertical stretch of water, and its top is the cell with no water directly
// above. Rows 0, 1, 3 and 4 of one column give tops 1 and 4, because rows 2 and 5 are empty. Tops
// come column by column from the left and bottom to top within a column, while the column map
// keeps just the highest, here 4.
TEST(RiverShore, TheTopCellOfEveryRunInScanOrder) {
    struct Case {
        const char* name;
        std::vector<Vec3i> tiles;
        std::vector<Vec3i> shore;
        std::map<int, int> columns;
    };
    // In the second case the highest water cell lies in the last row of the map's bounds. A scan
    // that stopped there without looking one row further would lose (1, 1).
    const Case cases[] = {
        {"two runs in a column", {{0, 0, 0}, {0, 1, 0}, {0, 3, 0}, {0, 4, 0}}, {{0, 1, 0}, {0, 4, 0}}, {{0, 4}}},
        {"a run at the top bound, closed by the row past it",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
         {{0, 0, 0}, {1, 1, 0}},
         {{0, 0}, {1, 1}}},
        {"an empty column gives none", {{0, 2, 0}, {2, 0, 0}}, {{0, 2, 0}, {2, 0, 0}}, {{0, 2}, {2, 0}}},
        {"below the origin", {{-3, -2, 0}, {-3, -1, 0}}, {{-3, -1, 0}}, {{-3, -1}}},
        {"no river", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TestWorld world;
        // The world is not stepped, so no scene start runs and the scan happens only where it is
        // called below.
        auto& river = world.scene().CreateObject("RiverDetailManager").AddComponent<RiverDetailManager>();
        river.riverWaterTilemap = engine::Ref<engine::Tilemap>(RiverMap(world, c.tiles));
        river.RiverShoreChecked();
        EXPECT_TRUE(river.ranShoreCheck);
        EXPECT_EQ(river.shoreTilePositions, c.shore);
        EXPECT_EQ(RiverDetailManager::CreateShoreMaxYDictionary(river.shoreTilePositions), c.columns);
        river.RiverShoreChecked();  // once per scene
        // A second scan that appended its results would double the count.
        EXPECT_EQ(river.shoreTilePositions.size(), c.shore.size());
    }
    // The column map keeps the highest row whatever the order.
    const std::vector<Vec3i> cells = {{5, 4, 0}, {5, 1, 0}, {6, 0, 0}, {5, 7, 0}};
    // Column 5 arrives as 4, 1, 7: the 1 must not replace the 4, and the 7 must.
    EXPECT_EQ(RiverDetailManager::CreateShoreMaxYDictionary(cells), (std::map<int, int>{{5, 7}, {6, 0}}));
}

// The search draws an x inside the box, takes the column it falls in and looks up that column's
// shore row. The spot is the centre of that cell's column, half a unit below its row number:
// column 0 with row 3 gives (0.5, 2.5). It is rejected if a placed object is closer than the given
// distance.
TEST(RiverShore, TheSearchTakesAShoreColumnKeepingAwayFromPlacedObjects) {
    engine::TestWorld world;
    // A record needs a live transform to measure against, so each one gets its own scene object,
    // owned by the world.
    const auto at = [&](Vec3 p, bool placed) {
        engine::SceneObject& ob = world.scene().CreateObject("Ob");
        ob.transform().SetPosition(p);
        Record r;
        r.transformRef = engine::Ref<engine::Transform>(ob.transform());
        r.currentlyPlaced = placed;
        return r;
    };
    // Column 1 is left out on purpose, so that a draw between 1 and 2 finds no shore.
    const std::map<int, int> columns{{0, 3}, {2, 5}};
    // The second argument is the full size, so the box reaches 1.5 to either side of x 1.5.
    const engine::Bounds box(Vec3(1.5f, 0.0f, 0.0f), Vec3(3.0f, 0.0f, 0.0f));  // x from 0 to 3
    // Placed at column 2's spot; one exactly 2.5 from column 0's spot (not closer); an unplaced
    // one on column 0's spot.
    const std::vector<Record> avoid = {at({2.5f, 4.5f, 0}, true), at({0.5f, 5.0f, 0}, true), at({0.5f, 2.5f, 0}, false)};

    engine::ScriptedRandom random;
    // Declared after the script it points to, so it is destroyed first and the scripted source is
    // no longer in use when that goes away.
    engine::ScopedRandomSource use(random);
    // 2.9 falls in column 2, whose spot (2.5, 4.5) is 0 away from a placed object. 0.0 falls in
    // column 0, where the distance to (0.5, 5.0) is exactly 2.5 and passes because the comparison
    // is strict.
    random.PushFloat(1.2f).PushFloat(2.9f).PushFloat(0.0f);  // no column 1; column 2 too close; column 0
    bool ok = false;
    engine::LogCapture log;
    EXPECT_EQ(RiverDetailManager::GetRandomPositionInBoundsAvoidingTransforms(box, avoid, columns, ok, 2.5f, 100),
              Vec3(0.5f, 2.5f, 0.0f));
    EXPECT_TRUE(ok);
    // Nothing left over shows that an attempt costs exactly one draw, also when it fails.
    EXPECT_EQ(random.pendingFloats(), 0u);

    // After n failures: the box's centre, not succeeded, and the warning (unless asked not to).
    random.PushFloat(1.2f).PushFloat(2.0f);
    // With two attempts allowed, 1.2 finds no column and 2.0 lands in the occupied one. The centre
    // returned is not a shore spot, so a caller has to look at the flag before using the position.
    EXPECT_EQ(RiverDetailManager::GetRandomPositionInBoundsAvoidingTransforms(box, avoid, columns, ok, 2.5f, 2),
              Vec3(1.5f, 0.0f, 0.0f));
    EXPECT_FALSE(ok);
    EXPECT_EQ(random.pendingFloats(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, kFailed));
    // A fresh capture, since the first one already holds the warning from the search above.
    engine::LogCapture quiet;
    random.PushFloat(1.2f);
    RiverDetailManager::GetRandomPositionInBoundsAvoidingTransforms(box, avoid, columns, ok, 2.5f, 1, false);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(quiet.Entries().empty());
}

TEST(RiverShore, AnInWaterObjectWaitsHiddenShowsItsClipOnceAndIsPlacedAnew) {
    // Eighth-second frames add up exactly.
    RiverWorld w(0.125);
    // Placement waits for this flag, so it has to be set before the first frame.
    w.manager.started = true;
    engine::ScriptedRandom random;
    engine::ScopedRandomSource use(random);
    // One shore spot at (0.5, -0.5): only one object fits it at a time.
    RiverDetailManager& river = w.Make({{0, 0, 0}}, [](RiverDetailManager& r) {
        // The search box is as wide as the single shore column, from x 0 to 1.
        r.bottomLeft = {0.0f, -1.0f};
        r.topRight = {1.0f, 1.0f};
    });
    // The first object in the list takes these three in this order. Whatever the others draw, the
    // box has one column and its spot is taken, so their searches must fail.
    random.PushFloat(0.5f).PushFloat(0.3f).PushFloat(8.0f);  // column 0; a flip draw of 0.3; 8 s
    engine::LogCapture log;
    w.world.StepFrame();  // scene start, then the first placement
    ASSERT_EQ(river.allRiverObjects.size(), 30u);
    // This refers into the river's vector, so it stays valid only as long as the list does not
    // grow after the scene start.
    const Record& first = river.allRiverObjects[0];
    engine::SceneObject& ob = *first.obRef;
    EXPECT_FALSE(ob.activeSelf());
    EXPECT_EQ(&first.transformRef->parent()->object(), &river.object());
    EXPECT_TRUE(first.currentlyPlaced);
    EXPECT_EQ(first.transformRef->position(), Vec3(0.5f, -0.5f, 0.0f));
    // A draw of 0.3 still mirrors the object, and mirroring negates all three axes.
    EXPECT_EQ(first.transformRef->localScale(), Vec3(-1.0f, -1.0f, -1.0f));
    // Still the full 8 seconds: the frame that places an object does not count its wait down.
    EXPECT_EQ(first.timer, 8.0f);
    // The other 29 find no room: each warns once and keeps trying quietly.
    for (std::size_t i = 1; i < 30; ++i) EXPECT_FALSE(river.allRiverObjects[i].currentlyPlaced);
    const auto warnings = [&] {
        int n = 0;
        for (const auto& e : log.Entries()) n += e.text == kFailed;
        return n;
    };
    EXPECT_EQ(warnings(), 29);

    w.world.StepFrames(63);  // 7.875 s
    EXPECT_FALSE(ob.activeSelf());
    w.world.StepFrame();  // 8 s: shown
    EXPECT_TRUE(ob.activeSelf());
    EXPECT_TRUE(first.playingAnimation);
    EXPECT_EQ(warnings(), 29);

    // Shown until the clip's normalised time reaches 1, then hidden and unplaced. On that frame
    // the spot is free for the next object in the list; a draw just above 0.3 keeps its scale.
    const Record& second = river.allRiverObjects[1];
    int shownFrames = 0;
    // The cap ends the loop if the clip should never finish, so the checks below fail instead of
    // the test hanging.
    while (ob.activeSelf() && shownFrames < 20) {
        // The clip's time is read before the step, because the next step is the one that hides the
        // object and frees its spot. Pushed any earlier, these draws would be used up by the
        // retries of the objects still waiting.
        if (first.animRef->GetCurrentStateInfo(0).normalizedTime >= 1.0f)
            random.PushFloat(0.5f).PushFloat(0.31f).PushFloat(25.0f);
        w.world.StepFrame();
        ++shownFrames;
    }
    EXPECT_FALSE(ob.activeSelf());
    // Half a second is four frames of 0.125; a fifth is allowed for the frame that notices the
    // end.
    EXPECT_GE(shownFrames * 0.125f, 0.5f);
    EXPECT_LE(shownFrames, 5);
    EXPECT_FALSE(first.playingAnimation);
    EXPECT_FALSE(first.currentlyPlaced);
    EXPECT_TRUE(second.currentlyPlaced);
    EXPECT_EQ(second.transformRef->position(), Vec3(0.5f, -0.5f, 0.0f));
    EXPECT_EQ(second.transformRef->localScale(), Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(second.timer, 25.0f);
}

TEST(RiverShore, AnEmptyRiverWarnsForEachObjectAndShowsNothing) {
    RiverWorld w;
    w.manager.started = true;
    RiverDetailManager& river = w.Make({});
    engine::LogCapture log;
    w.world.StepFrame();
    // Counts the whole log, so an unrelated message would fail this too. The capture starts after
    // Make, which leaves out anything logged while the river was created.
    EXPECT_EQ(log.Entries().size(), 30u);
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text, kFailed);
    w.world.StepFrames(3);  // still trying, quietly
    EXPECT_EQ(log.Entries().size(), 30u);
    for (const Record& r : river.InWaterObjects()) {
        EXPECT_FALSE(r.currentlyPlaced);
        EXPECT_FALSE(r.obRef->activeSelf());
    }
}

TEST(RiverShore, NothingRunsBeforeTheFarmStartsButTheSwayHandOff) {
    // A thousand frames a second: the hand-off still runs at most once per 1/60 s.
    RiverWorld w(0.001);
    auto& shake = w.world.scene().CreateObject("PlantShakeManager").AddComponent<PlantShakeManager>();
    shake.synchronous = true;
    engine::SceneObject& reed = w.world.scene().CreateObject("Reed");
    RiverDetailManager& river = w.Make({{0, 0, 0}, {1, 0, 0}});
    // Listed by hand, as the reed is not a child of the river and would not be picked up as a
    // detail.
    river.swayableTransforms.push_back(engine::Ref<engine::Transform>(reed.transform()));
    ASSERT_FALSE(w.manager.started);

    // The time changes only when a hand-off runs, so its distinct values count the hand-offs. The
    // set also sorts them for the gap check below.
    std::set<float> handOffs;
    for (int i = 0; i < 1000; ++i) {
        w.world.StepFrame();
        // Zero is the value before the first hand-off and does not count as one.
        if (river.lastUpdateTime > 0.0f) handOffs.insert(river.lastUpdateTime);
    }
    // The frames cover one second. A 1/60 s interval is 16.7 frames, rounded up to 17, which gives
    // about 58 hand-offs; the lower bound leaves a little room for float rounding.
    EXPECT_GE(handOffs.size(), 55u);
    EXPECT_LE(handOffs.size(), 60u);
    float last = 0.0f;
    // The walk begins from 0, so the first hand-off must also have waited a full interval.
    for (float t : handOffs) {
        EXPECT_GE(t - last, RiverDetailManager::updateInterval);
        last = t;
    }
    EXPECT_TRUE(river.swayJobRunning);
    EXPECT_TRUE(river.transformAccessArray.IsCreated());
    // Before the start nothing else moves: no creek, no in-water object placed.
    EXPECT_FALSE(river.enabledCreekSound);
    for (const Record& r : river.InWaterObjects()) EXPECT_FALSE(r.currentlyPlaced);

    // When destroyed it finishes its job and lets its buffers go.
    river.OnDestroyed();
    // The job uses these arrays, so it has to be finished before they are freed.
    EXPECT_FALSE(river.swayJobRunning);
    EXPECT_FALSE(river.transformAccessArray.IsCreated());
    EXPECT_FALSE(river.positions.IsCreated());
}

// The creek takes the camera's x, and its y held between the manager's height - 8 and + 6, with z
// at 0. At height 2 that is -6 to 8, so a camera at y -20 leaves it at -6.
TEST(RiverShore, TheCreekFollowsTheCameraWithinItsRows) {
    RiverWorld w;
    w.manager.started = true;
    engine::SceneObject& creek = w.world.scene().CreateObject("RiverAudio");
    auto& source = creek.AddComponent<engine::AudioSource>();
    source.SetClip(std::make_shared<engine::AudioClip>("creek", 8.0f));
    RiverDetailManager& river = w.Make({{0, 0, 0}}, [&](RiverDetailManager& r) {
        r.riverAudioOb = engine::Ref<engine::Transform>(creek.transform());
        r.riverAudioSource = engine::Ref<engine::AudioSource>(source);
        // Set inside fill so that the height is in place when the manager reads it.
        r.transform().SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    });
    struct Case {
        Vec3 camera;
        Vec3 creek;
    };
    const Case cases[] = {
        {{3.0f, -20.0f, -10.0f}, {3.0f, -6.0f, 0.0f}},  // held at the height - 8
        {{-4.0f, 30.0f, -10.0f}, {-4.0f, 8.0f, 0.0f}},  // and at the height + 6
        {{1.0f, 5.0f, -10.0f}, {1.0f, 5.0f, 0.0f}},
    };
    // The cases share one world, and a single frame must bring the creek all the way from its last
    // place, so there is no smoothing.
    for (const Case& c : cases) {
        w.camera.transform().SetPosition(c.camera);
        w.world.StepFrame();
        EXPECT_EQ(creek.transform().position(), c.creek);
    }
    EXPECT_EQ(river.managerHeight, 2.0f);
    EXPECT_TRUE(river.enabledCreekSound);
    EXPECT_TRUE(source.isPlaying());
}

TEST(RiverShore, TheLeadingChildrenAreSkippedAndSpritesKeepTheirFirstKind) {
    RiverWorld w;
    const auto sheet = std::make_shared<engine::Texture2D>(16, 16);
    const auto sprite = [&](const char* name) {
        return engine::Sprite::Create(name, sheet, engine::Rect(0, 0, 16, 16), engine::Vec2(8, 0), 16);
    };
    const engine::SpritePtr reed = sprite("reed"), rush = sprite("rush"), stone = sprite("stone");
    // Kept in creation order, so the checks can name a child by its index.
    std::vector<engine::SpriteRenderer*> children;
    RiverDetailManager& river = w.Make({{0, 0, 0}}, [&](RiverDetailManager& r) {
        r.reedSprites = {reed};
        r.allSwayableSprites = {reed, rush};
        r.allStationarySprites = {stone, rush};  // the rush stays swayable
        // With one template the first two children are not details, whatever they show.
        for (const engine::SpritePtr& s : {reed, reed, reed, reed, rush, stone, engine::SpritePtr{}}) {
            auto& renderer = r.object().CreateChild("Child").AddComponent<engine::SpriteRenderer>();
            renderer.SetSprite(s);
            children.push_back(&renderer);
        }
    });
    engine::ScriptedRandom random;
    engine::ScopedRandomSource use(random);
    // Only reeds draw for a flip, so two values are enough. The farm has not started in this
    // world, so no placement takes from the script either.
    random.PushFloat(0.45f).PushFloat(0.44f);  // the two reeds' flip draws, in child order
    w.world.StepFrame();
    EXPECT_EQ(random.pendingFloats(), 0u);

    using Kind = RiverDetailManager::RiverDetailType;
    // Of seven children the first two are skipped and the last has no sprite, which leaves four.
    // The 30 in-water objects follow them in the full list, making 34.
    ASSERT_EQ(river.spawnedWaterObs.size(), 4u);
    ASSERT_EQ(river.allRiverObjects.size(), 34u);
    const std::vector<std::pair<std::size_t, Kind>> details = {
        {2, Kind::Swayable}, {3, Kind::Swayable}, {4, Kind::Swayable}, {5, Kind::Stationary}};
    for (std::size_t i = 0; i < details.size(); ++i) {
        const Record& r = river.allRiverObjects[i];
        EXPECT_EQ(r.spriteRendererRef.Get(), children[details[i].first]);
        EXPECT_EQ(r.typeHolder, details[i].second);
        EXPECT_EQ(r.reedOb, i < 2);
        EXPECT_FALSE(r.inWaterOb);
    }
    EXPECT_TRUE(children[2]->flipX());  // a draw of 0.45 turns it
    EXPECT_FALSE(children[3]->flipX());
    // Child 0 shows a reed too, but as a skipped child it is neither drawn for nor turned.
    EXPECT_FALSE(children[0]->flipX());
    EXPECT_EQ(river.swayableTransforms.size(), 3u);
    for (const Record& r : river.InWaterObjects()) {
        EXPECT_TRUE(r.inWaterOb);
        EXPECT_TRUE(r.animRef);
    }
}

TEST(RiverShore, AnInWaterTemplateWithoutAnAnimatorIsRefusedByName) {
    engine::TestWorld world;
    auto& river = world.scene().CreateObject("River").AddComponent<RiverDetailManager>();
    // Expects an error that holds both the given fragment and the quoted name of the river's
    // object, so that someone reading it can find the object in the scene.
    const auto fails = [&](const std::string& fragment) {
        try {
            river.CheckInWaterPrefabs();
            ADD_FAILURE() << "no error for " << fragment;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("'River'"), std::string::npos) << e.what();
        }
    };
    // The template list is still empty at this point.
    fails("at least one in-water template");
    // The good template comes first, which shows that the check goes on past it to the second.
    river.inWaterPrefabs = {Leap(), engine::Template("Splash", [](engine::SceneObject& root) {
                                root.AddComponent<engine::SpriteRenderer>();
                            })};
    fails("'Splash' has no Animator");
    river.inWaterPrefabs.pop_back();
    EXPECT_NO_THROW(river.CheckInWaterPrefabs());
}

}  // namespace

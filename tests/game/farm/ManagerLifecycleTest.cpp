// Manager's creation, scene start, focus, speed control and menu teardown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/InputScript.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/pathfinding/PathFinder.h"
#include "game/farm/Manager.h"
#include "game/shared/BuildingData.h"
#include "game/interface/BuildControlManager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/CursorHandler.h"
#include "game/world/AudioManager.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Vec2;

TEST(ManagerLifecycle, CreationSetsTheInstanceGoldVersionAndMask) {
    TinyFarm farm({.startFarm = false});
    Manager& m = farm.manager();
    // The static instance and the lookup through Find have to give the same object, the one the
    // farm holds.
    EXPECT_EQ(Manager::instance.Get(), &m);
    EXPECT_EQ(Manager::Find(), &m);
    EXPECT_EQ(m.GoldCurrency(), 1);
    EXPECT_EQ(m.versionText->text(), "v " + std::string(engine::App::Version()));
    EXPECT_EQ(m.versionTextMainMenu->text(), "v " + std::string(engine::App::Version()));
    EXPECT_TRUE(m.mask.Contains(engine::Layers::NameToLayer("Buildings")));
    EXPECT_TRUE(m.mask.Contains(engine::Layers::NameToLayer("Interactibles")));
    // Layer 0 must stay out: the mask is built from named layers, and a wrongly built one could
    // easily contain the first bit.
    EXPECT_FALSE(m.mask.Contains(0));
    EXPECT_TRUE(m.aStarController);
    EXPECT_EQ(m.currentHighScale, 0.8f);
    EXPECT_EQ(m.currentHighFade, 0.0f);
    EXPECT_EQ(m.baseCursorSize, 0.75f);
    // Read from the engine instead of being written as numbers, so the check holds for whatever
    // screen the test runs on.
    const engine::Resolution res = engine::Screen::currentResolution();
    EXPECT_EQ(m.currentRes, engine::Vec2i(res.width, res.height));
}

TEST(ManagerLifecycle, ConstructionDefaults) {
    TinyFarm farm({.startFarm = false});
    // This manager lives in the tiny farm's scene, so scene values are already applied. The next
    // test reads a bare one, and some fields differ: multiBuyDockedPos is -76 here and 0 there.
    const Manager& m = farm.manager();
    EXPECT_EQ(m.autoSaveFrequency, 60.0f);
    EXPECT_EQ(m.weatherChangeCheckTimeInSeconds, 225.0f);
    EXPECT_EQ(m.currentWeatherType, Manager::WeatherType::None);
    // Pins the number behind the enumerator as well as its name, so adding or moving a weather
    // type in front of it shows up here.
    EXPECT_EQ(static_cast<int>(m.currentWeatherType), 7);
    EXPECT_EQ(m.maxSortGroup, 2);
    EXPECT_EQ(m.slideSpeed, 4000.0f);
    EXPECT_EQ(m.baseSlideSpeed, 4000.0f);
    EXPECT_EQ(m.bugRate, 0.002f);
    EXPECT_EQ(m.butterflySpawnRate, 0.5f);
    EXPECT_EQ(m.flowerPetalSpawnRate, 480.0f);
    EXPECT_EQ(m.outsideTheMapBase, engine::Vec2i(-999, -999));
    EXPECT_EQ(m.audioUpdateFrameRate, 3);
    EXPECT_EQ(m.gutterPixels, 24);
    EXPECT_EQ(m.gutterPercent, 0.015f);
    EXPECT_EQ(m.controlsScrollMax, 1390.0f);
    EXPECT_EQ(m.emptyNum, -9);
    EXPECT_EQ(m.destructionLayers, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(m.saveFPSIndex, 1);
    EXPECT_EQ(m.currentStripType, StripType::Horizontal);
    EXPECT_EQ(m.anchorIndex, 2);
    EXPECT_EQ(m.windowHeightPercent, 0.5f);
    EXPECT_EQ(m.windowWidthPercent, 0.45f);
    EXPECT_EQ(m.cs_stringText, "Empty");
    EXPECT_TRUE(m.cs_Empty);
    EXPECT_EQ(m.playCount, 3);
    EXPECT_EQ(m.buildCount, 24);
    EXPECT_FALSE(m.Started());
    EXPECT_EQ(m.callbackOrder(), 0);
    EXPECT_EQ(m.multiBuySpring.stiffness, 1200.0f);
    EXPECT_EQ(m.multiBuySpring.damping, 18.0f);
    // The spring has to begin at the docked position that the scene supplied. If it had taken the
    // bare default of 0, it would start 76 units away from its resting place.
    EXPECT_EQ(m.multiBuySpring.currentValue, m.multiBuyDockedPos);
    EXPECT_EQ(m.multiButtonsSpring.stiffness, 1200.0f);
    EXPECT_EQ(m.multiBuySpring.valueThreshold, 0.01f);
    EXPECT_EQ(m.multiBuyDockedPos, -76.0f) << "the multi-buy tab rests with only its buy-amount row above the shop window";
}

// The values a Manager has before any scene value is applied.
TEST(ManagerLifecycle, ConstructionDefaultsBeforeSceneValues) {
    // Class-wide values outlive a manager, so leftovers of earlier tests in the same process are
    // reset before the defaults are read.
    Manager::ResetStatics();
    // Made without a scene object, so no creation step runs and the checks see plain initial
    // values. That is why currentRes is (0, 0) here, while a created manager holds the screen's
    // resolution.
    const auto made = std::make_unique<Manager>();
    const Manager& m = *made;
    EXPECT_EQ(m.sortingGroup, 4);
    EXPECT_EQ(m.maxSortGroup, 2);
    EXPECT_EQ(m.currentFade, 1.0f);
    EXPECT_EQ(m.desiredFade, 1.0f);
    EXPECT_EQ(m.fadeOutSpeed, 5.0f);
    EXPECT_EQ(m.amountOfItemsToSell, 1);
    EXPECT_EQ(m.amountOfItemsToBuy, 1);
    EXPECT_EQ(m.highScaleWaitTime, 0.1f);
    EXPECT_EQ(m.scrollSpeed, 1.0f);
    EXPECT_EQ(m.zoomSpeed, 1.0f);
    EXPECT_EQ(m.baseSpaceBetweenBugTiles, 50.0f);
    EXPECT_EQ(m.anchorPos, Vec2(1.0f, 1.0f));
    EXPECT_EQ(m.currentRes, engine::Vec2i(0, 0));
    EXPECT_EQ(m.windowPos, engine::Vec2i(0, 0));
    EXPECT_TRUE(m.forcedTopMost);
    EXPECT_TRUE(m.dl_atHomePos);
    EXPECT_EQ(m.min, 2.0f);
    EXPECT_EQ(m.max, 10.0f);
    EXPECT_TRUE(m.notDoneWithFirstTut);
    EXPECT_EQ(m.lerpTime, 1.0f);
    EXPECT_TRUE(m.autoSave);
    EXPECT_EQ(m.multiBuyDockedPos, 0.0f);
    EXPECT_EQ(m.visibilityButtonOrigin, Vec2(0.0f, 0.0f));
    EXPECT_FALSE(m.started);
    EXPECT_FALSE(m.mainLoaded);
    EXPECT_FALSE(m.initialGraphScanStarted);
    EXPECT_FALSE(m.graphScannedAtStart);
    EXPECT_EQ(m.autoSaveTimer, 0.0f);
    EXPECT_EQ(m.achievementCheckTimer, 0.0f);
    EXPECT_EQ(m.plantGrowthWaitCounter, 0);
    // Compared with at least, not equality, because reserving room in a vector may give more than
    // was asked for.
    EXPECT_GE(m.cooroutines.capacity(), 50u);
    EXPECT_GE(m.scaleBounceRoutines.capacity(), 50u);
    EXPECT_TRUE(m.littleGuys.empty());
    EXPECT_TRUE(m.baseGuys.empty());
    EXPECT_TRUE(m.markets.empty());
    // Class-wide values.
    EXPECT_TRUE(Manager::applicationFocused);
    EXPECT_FALSE(Manager::audioManagerSet);
    EXPECT_EQ(Manager::currentWeather, Manager::WeatherType::Sunny);
    EXPECT_EQ(Manager::tag_Untagged, "Untagged");
    EXPECT_EQ(Manager::tag_Carry, "Carry");
    EXPECT_EQ(Manager::tag_Wiggler, "Wiggler");
    EXPECT_FALSE(Manager::steamForcedQuit);
    // The small records.
    EXPECT_EQ(Manager::MenuScrollbar{}.amountOfSteps, 10.0f);
    EXPECT_TRUE(Manager::Particle{}.active);
    EXPECT_FALSE(Manager::AdjustableUIPiece{}.adjusted);
}

TEST(ManagerLifecycle, PhoneLayoutAdjustments) {
    TinyFarmOptions o;
    o.startFarm = false;
    o.adjust = [](engine::Scene& s, Manager& m) {
        // One more scaler, in the other mode: it keeps its reference resolution.
        auto& ob = s.CreateObject<engine::RectTransform>("OtherCanvas");
        auto& constant = ob.AddComponent<engine::CanvasScaler>();
        constant.SetReferenceResolution(Vec2(1024, 768));
        // Appended last, so back() finds it below while index 0 is still a scaler of the scene.
        // The adjust hook runs before creation, early enough for the layout step to meet this
        // scaler.
        m.allMajorCanvasScalers.emplace_back(constant);
    };
    TinyFarm farm(o);
    Manager& m = farm.manager();
    // The scene's own scaler is given the phone resolution, while the added one keeps its 1024 x
    // 768. Checking both shows that the step looks at the mode before it writes.
    EXPECT_EQ(m.allMajorCanvasScalers[0]->referenceResolution(), Vec2(1080, 1920));
    EXPECT_EQ(m.allMajorCanvasScalers.back()->referenceResolution(), Vec2(1024, 768));
    for (const auto& ob : m.settingsThingsToDisable) EXPECT_FALSE(ob->activeSelf());
    EXPECT_EQ(m.internalSettingsMenuRect->anchoredPosition(), Vec2(274.33f, -169.3f));
    EXPECT_EQ(m.internalSettingsMenuRect->localScale(), engine::Vec3(1.2f, 1.2f, 1.2f));
    auto* parent = dynamic_cast<engine::RectTransform*>(m.internalSettingsMenuRect->parent());
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->rect().width, 1170.0f);
    EXPECT_EQ(parent->rect().height, 800.0f);
    EXPECT_EQ(m.eTextToReplace->text(), ">");
    EXPECT_EQ(m.qTextToReplace->text(), "<");
    EXPECT_EQ(m.menuLanguageSelect->anchoredPosition(), Vec2(380, 227));
    EXPECT_EQ(m.menuLanguageSelect->localScale(), engine::Vec3(1.3f, 1.3f, 1.3f));
}

TEST(ManagerLifecycle, AFailingLayoutStepIsLoggedAndCreationGoesOn) {
    TinyFarmOptions o;
    o.startFarm = false;
    o.adjust = [](engine::Scene& s, Manager& m) {
        // A settings rectangle whose parent is no rectangle.
        auto& plain = s.CreateObject("PlainParent");
        auto& child = plain.CreateChild<engine::RectTransform>("Settings");
        // The cast is valid because the child was created with a RectTransform. Its parent is an
        // ordinary object, and that is what makes the layout step fail.
        m.internalSettingsMenuRect = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform&>(child.transform()));
    };
    // Has to exist before the farm, since creation happens while the TinyFarm is being constructed
    // and the error would otherwise go by unseen.
    LogCapture log;
    TinyFarm farm(o);
    Manager& m = farm.manager();
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Error with Mobile Adjustments in OnCreated(), "));
    EXPECT_EQ(m.GoldCurrency(), 1) << "step 4 ran";
    // Still at its scene position. In the layout test above the same element ends at (380, 227),
    // so the exception left the guarded step before that move.
    EXPECT_EQ(m.menuLanguageSelect->anchoredPosition(), Vec2(800, 450)) << "the rest of the guarded step did not";
    EXPECT_NE(m.mask.value, 0u) << "creation reached its end";
}

TEST(ManagerLifecycle, EveryButtonGetsHoverFeedbackAndTheOwnPointerShows) {
    TinyFarm farm({.startFarm = false});
    const auto buttons = farm.scene().FindAll<engine::Button>(true);
    ASSERT_FALSE(buttons.empty());
    for (engine::Button* b : buttons) {
        // Exactly one: a button without the component and a button that was given a second one on
        // top both fail.
        EXPECT_EQ(b->object().GetComponents<ButtonHover>().size(), 1u) << b->object().name();
    }
    EXPECT_TRUE(CursorHandler::instance->cursorSpr->enabled());
    EXPECT_EQ(farm.manager().cursor.Get(), CursorHandler::instance.Get());
}

TEST(ManagerLifecycle, WishlistOpensTheStorePageOfTheBuildVariant) {
    for (bool epic : {false, true}) {
        TinyFarmOptions o;
        o.startFarm = false;
        o.adjust = [epic](engine::Scene& s, Manager& m) {
            // Set in the adjust hook, because the flag has to be in place before creation decides
            // on the review button.
            s.FindFirst<BuildControlManager>()->EPICGAMES_BUILD = epic;
            // The order matters: the first address belongs to the build with the flag set, the
            // second to the other.
            m.storePageAddresses = {"https://example.com/epic", "https://example.com/steam"};
        };
        TinyFarm farm(o);
        Manager& m = farm.manager();
        m.wishlistButton->onClick.Invoke();
        // An assertion that stops the test, since calling back() on an empty list is undefined.
        ASSERT_FALSE(engine::App::OpenedUrls().empty());
        EXPECT_EQ(engine::App::OpenedUrls().back(), epic ? "https://example.com/epic" : "https://example.com/steam");
        // Hidden when the flag is set, shown otherwise.
        EXPECT_EQ(m.reviewButton->object().activeSelf(), !epic);
    }
}

TEST(ManagerLifecycle, WithoutTheBuildVariantServiceCreationStillEnds) {
    TinyFarmOptions o;
    o.startFarm = false;
    // An object switched off this early is not created, so the service's static instance stays
    // empty, which is the situation under test.
    o.adjust = [](engine::Scene& s, Manager&) { s.FindFirst<BuildControlManager>()->object().SetActive(false); };
    LogCapture log;
    TinyFarm farm(o);
    Manager& m = farm.manager();
    EXPECT_EQ(BuildControlManager::instance.Get(), nullptr);
    EXPECT_NE(m.mask.value, 0u) << "the last creation step ran";
    // A missing service counts as an ordinary case: it must not even produce a caught and logged
    // error, and the click below simply opens nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    m.wishlistButton->onClick.Invoke();
    EXPECT_TRUE(engine::App::OpenedUrls().empty());
}

TEST(ManagerLifecycle, WithoutASoundServiceNothingIsCachedAndNothingFails) {
    TinyFarmOptions o;
    o.adjust = [](engine::Scene& s, Manager&) { s.FindFirst<AudioManager>()->object().SetActive(false); };
    LogCapture log;
    TinyFarm farm(o);
    ASSERT_TRUE(farm.manager().Started());
    // The service is looked for while frames run, so several are stepped to show that repeated
    // misses stay silent too.
    farm.Step(10);
    EXPECT_FALSE(Manager::audioManagerSet);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(ManagerLifecycle, SoundServiceIsCachedOnceStarted) {
    TinyFarm farm;
    farm.Step();
    EXPECT_TRUE(Manager::audioManagerSet);
    // The cached object must be the scene's own sound service, not just some non-empty reference.
    EXPECT_EQ(Manager::audioManager.Get(), farm.scene().FindFirst<AudioManager>());
}

TEST(ManagerLifecycle, SceneStartSetsTheSliderRangeLeavesAndPolling) {
    TinyFarm farm({.startFarm = false, .recording = true});
    RecordingManager& m = farm.recorder();
    EXPECT_EQ(m.Settings_UiScale->minValue(), -0.03f);
    EXPECT_EQ(m.Settings_UiScale->maxValue(), 0.095f);
    // The calls are not cleared beforehand, because those of interest were recorded while the farm
    // was being constructed.
    EXPECT_EQ(m.Count("CreateParticle"), 100);
    EXPECT_EQ(m._lastOrientation, engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(m.pergolaTile, m.pergolaData->buildingTile);
    // Without this, two empty tiles would satisfy the comparison above.
    ASSERT_NE(m.pergolaTile, nullptr);
}

// Takes the place of the recorder's CreateParticle and does not pass the call on. Positions and
// heights are filled together, so one index addresses the same particle in both lists.
class ParticleProbe : public RecordingManager {
public:
    std::vector<engine::Vec3> positions;
    std::vector<float> heights;
    void CreateParticle(engine::Vec3 pos, float height, float velocity, engine::Color color,
                        engine::SpritePtr sprite) override {
        positions.push_back(pos);
        heights.push_back(height);
        // Checks inside the override apply to every particle made, so velocity, colour and sprite
        // need no lists of their own.
        EXPECT_EQ(velocity, 0.0f);
        EXPECT_EQ(color, engine::Color::white());
        EXPECT_EQ(sprite, nullptr);
    }
};

TEST(ManagerLifecycle, SceneStartLeavesLieWithinFifteenUnitsAtHalfToThreeHigh) {
    TinyFarmOptions o;
    o.startFarm = false;
    o.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<ParticleProbe>(); };
    TinyFarm farm(o);
    auto& probe = dynamic_cast<ParticleProbe&>(farm.manager());
    // Checked before the loop, which would pass without testing anything if no particle had been
    // recorded.
    ASSERT_EQ(probe.positions.size(), 100u);
    for (std::size_t i = 0; i < probe.positions.size(); ++i) {
        // The conversion drops the height axis, so the distance is measured in the plane. The
        // small margin allows for float rounding of a point right on the 15-unit edge.
        EXPECT_LE(static_cast<engine::Vec2>(probe.positions[i]).magnitude(), 15.0f + 1e-4f);
        EXPECT_EQ(probe.positions[i].z, 0.0f);
        EXPECT_GE(probe.heights[i], 0.5f);
        EXPECT_LE(probe.heights[i], 3.0f);
    }
}

TEST(ManagerLifecycle, FocusIsIgnoredUntilStartedThenRefreshesPointerAndHover) {
    TinyFarm farm({.startFarm = false, .recording = true});
    RecordingManager& m = farm.recorder();
    engine::InputScript::SetFocus(false);
    farm.Step();
    EXPECT_TRUE(Manager::applicationFocused) << "before started";
    farm.Start();
    // The script's focus is still off from before the start. It is turned on for a frame first, so
    // that turning it off again is a real change.
    engine::InputScript::SetFocus(true);
    farm.Step();
    engine::InputScript::SetFocus(false);
    farm.Step();
    EXPECT_FALSE(Manager::applicationFocused);
    m.calls.clear();
    // Called directly and not through a frame, so the recorded list holds nothing but what the
    // focus change itself does: the pointer details first, then the hovered tile. Losing focus
    // records nothing.
    m.OnFocusChanged(true);
    EXPECT_TRUE(Manager::applicationFocused);
    EXPECT_EQ(m.calls, (std::vector<std::string>{"Update_MouseDetailSetter", "Update_HovererTileChangeHandler"}));
    m.calls.clear();
    m.OnFocusChanged(false);
    EXPECT_TRUE(m.calls.empty());
}

TEST(ManagerLifecycle, SpeedControlCyclesOneToEight) {
    TinyFarm farm({.startFarm = false});
    Manager& m = farm.manager();
    engine::Time::SetTimeScale(1.0f);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        m.SpeedChange();
        seen.push_back(engine::Time::timeScale());
    }
    // Eight presses starting from 1 give 2 up to 8 and then wrap to 1, not 9.
    EXPECT_EQ(seen, (std::vector<float>{2, 3, 4, 5, 6, 7, 8, 1}));
    // The same operation reached by name. The scale is back at 1 after the full cycle, so one more
    // call gives 2.
    EXPECT_TRUE(m.CallOperation("SpeedChange"));
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST(ManagerLifecycle, ResetStartClearsStartedWhateverIsWritten) {
    TinyFarm farm;
    Manager& m = farm.manager();
    ASSERT_TRUE(m.Started());
    m.ResetStart(true);
    EXPECT_FALSE(m.Started());
    // Raised by hand again, since otherwise the second call would have nothing to clear and would
    // prove nothing.
    m.started = true;
    m.ResetStart(false);
    EXPECT_FALSE(m.Started());
}

TEST(ManagerLifecycle, RemoveAllMenuObjectsDestroysTheMenuTilemapAndTrees) {
    TinyFarm farm;
    Manager& m = farm.manager();
    // One entry is added so that the check for an empty list has something to clear.
    m.menuTreeData.push_back(std::make_shared<Manager::FarmTileData>());
    m.RemoveAllMenuObjects();
    EXPECT_TRUE(m.menuTreeData.empty());
    // The list is emptied at once, but destroyed objects go away at the end of a frame, so the
    // references are read after a step.
    farm.Step();
    EXPECT_EQ(m.mainMenuTilemap.Get(), nullptr);
    EXPECT_EQ(m.menuTreeHolder.Get(), nullptr);
    EXPECT_TRUE(m.farmTilemap) << "the farm's own maps stay";
    m.RemoveAllMenuObjects();  // again: nothing left, nothing fails
}

TEST(ManagerLifecycle, SplashIsDisabledOnReEnter) {
    TinyFarm farm;
    Manager& m = farm.manager();
    // Switched on first, so that finding it off afterwards is the work of the call.
    m.splashScreenHolder->SetActive(true);
    LogCapture log;
    m.DisableSplashScreenOnMenuReEnter();
    // This line is logged at error level although nothing has failed, so a test that expects no
    // errors must not go through this call.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Call Splash Screen Disable"));
    EXPECT_FALSE(m.splashScreenHolder->activeSelf());
}

}  // namespace

// Manager::AllStartStuff: its call order for a new and a loaded farm, the new-farm defaults,
// the storage rule, the edit layers, the scheduled calls and the absent services.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/Journal.h"
#include "game/interface/TutorialHandler.h"
#include "game/shared/AnimalData.h"
#include "game/shared/BuildingData.h"
#include "game/shared/TutorialDetails.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"
#include "game/world/DayNightHandler.h"
#include "tests/game/TinyFarm.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Scene;
using engine::SceneObject;

// Services write into the manager's own call list, so one vector holds both kinds of call in true
// order. The manager is looked up through the static instance at call time. If that instance is
// not a RecordingManager the cast gives null and the call leaves no entry.
void RecordOnManager(const char* name) {
    if (auto* m = dynamic_cast<RecordingManager*>(Manager::instance.Get())) m->calls.emplace_back(name);
}

// The overrides in these recording classes do not call their base, so a service call leaves its
// name in the list and does none of the real work.
class RecordingTutorials : public TutorialHandler {
public:
    void SetupATutorial(const TutorialDetails*) override { RecordOnManager("TutorialHandler::SetupATutorial"); }
};
class RecordingJournal : public Journal {
public:
    void StartStuff() override { RecordOnManager("Journal::StartStuff"); }
};
class RecordingAudio : public AudioManager {
public:
    void DayNightAmbientSwap(bool) override { RecordOnManager("AudioManager::DayNightAmbientSwap"); }
};

// Swaps a service of the scene for a recording one (the original never gets created).
template <class Original, class Fake>
void Replace(Scene& s) {
    // The result is used unchecked, so the scene must already hold an active or inactive Original.
    // The old object is only switched off, not removed from the scene.
    s.FindFirst<Original>()->object().SetActive(false);
    // What typeid gives as a name depends on the compiler, so the object name is just a label.
    // Find the fake by its component type instead.
    s.CreateObject(std::string("Recording ") + typeid(Fake).name()).template AddComponent<Fake>();
}

// A farm on the main menu with recording services, one crop, one forest tree, a Wheat worker
// and area planting on: every step of the start-up has something to call.
TinyFarmOptions RecordedStart(bool preListWorkers) {
    TinyFarmOptions o;
    o.startFarm = false;
    o.recording = true;
    // The flag is captured by value because the lambda runs after this function has returned. A
    // reference to the parameter would dangle by then.
    o.adjust = [preListWorkers](Scene& s, Manager& m) {
        Replace<TutorialHandler, RecordingTutorials>(s);
        Replace<Journal, RecordingJournal>(s);
        Replace<AudioManager, RecordingAudio>(s);
        m.allPlants.emplace_back(s.CreateObject("Crop").AddComponent<PlantDataHolder>());
        m.plantsInForest.emplace_back(s.CreateObject("Tree").AddComponent<PlantDataHolder>());
        LittleGuy* guy = s.FindFirst<LittleGuy>();
        guy->type = GuyType::Wheat;
        guy->playerSetName = "Preset";
        // With the flag off, littleGuys does not hold the worker yet and the start has to list him
        // itself. With it on, the start meets a worker who is already listed.
        if (preListWorkers) m.littleGuys.emplace_back(guy);
        m.areaPlant = true;
    };
    return o;
}

// Builds the expected list from one shared sequence with three branches. A new farm adds
// Settings_EnableFullScreen and SetTiles, so its list is two entries longer, and the camera entry
// differs between the two. A step added to the start-up must be put here at its exact place.
std::vector<std::string> StartOrder(bool loaded) {
    std::vector<std::string> order = {"SortProgressDatas", "SetupProgressData"};
    if (!loaded) order.push_back("Settings_EnableFullScreen");
    order.push_back("AddLittleGuySlot");
    if (!loaded) order.push_back("SetTiles");
    // Whole vectors are compared, so a repeated call needs a repeated entry. CalculateTileShakes
    // stands here twice in a row, and RecordedStart supplies two plants, one in allPlants and one
    // in plantsInForest.
    for (const char* n : {"CheckBuildingTiles", "GenerateShopItems", "ChangeAmountToSell", "ChangeAmountToBuy",
                          "SetupForest", "TutorialHandler::SetupATutorial", "CalculateTileShakes", "CalculateTileShakes",
                          "SetSortingLayerText", "SetSortingVisibility", "SetSortingLayerTo", "SetSortingLayerButtons",
                          "AudioManager::DayNightAmbientSwap", "LGH_SetupTab", "LGH_SortLittleGuys",
                          "LGH_CheckButtonStuff", "LGH_SetGuyAmountText", "AreaPlantCheckSprite", "AP_CheckSeeds",
                          "SortInventoryItems", "ResetActiveScrollbar", "SortShopItems", "CheckEdgeScroll",
                          "CheckFullScreen", "CheckWindowed", "CheckTopMost", "CheckDestructionLayers",
                          "CheckShopSlotNotifications", "SortAnimalSlots", "CheckBuildingMMMoveable",
                          "CheckSeedMMMoveable"})
        order.emplace_back(n);
    order.emplace_back(loaded ? "OrthoAdjust" : "OrthoAdjustMenu");
    for (const char* n : {"GrabPlant", "CheckForAllWaterTiles", "CheckForShorelineTiles", "Journal::StartStuff",
                          "AdjustUISizing", "CheckSorting_OnUIScaleChange", "CheckPurchasableLand", "SelectTool"})
        order.emplace_back(n);
    return order;
}

TEST(ManagerStartup, NewFarmCallsEveryStepInOrder) {
    TinyFarm farm(RecordedStart(false));
    RecordingManager& m = farm.recorder();
    // Drops what was recorded while the farm was being built, so that the comparison covers the
    // calls made by Start alone.
    m.calls.clear();
    farm.Start(false);
    EXPECT_EQ(m.calls, StartOrder(false));
    EXPECT_TRUE(m.Started());
    EXPECT_TRUE(m.mainLoaded);
}

TEST(ManagerStartup, LoadedFarmSkipsTheNewFarmStepsAndUsesThePlayCamera) {
    TinyFarm farm(RecordedStart(true));
    RecordingManager& m = farm.recorder();
    m.calls.clear();
    farm.Start(true);
    EXPECT_EQ(m.calls, StartOrder(true));
    EXPECT_TRUE(m.Started());
}

// The worker begins as "Preset", so a different name afterwards proves that the new farm renamed
// him. The new name itself is not fixed by this test.
TEST(ManagerStartup, NewFarmNamesTheFarmAndWorkersAndSetsTheInterfaceScale) {
    TinyFarm farm(RecordedStart(false));
    Manager& m = farm.manager();
    farm.Start(false);
    EXPECT_EQ(m.currentSetFarmName, "Untitled Plotmere");
    EXPECT_EQ(m.farmNameChanger->text(), "Untitled Plotmere");
    EXPECT_EQ(m.Settings_UiScale->value(), 0.07f);
    ASSERT_EQ(m.littleGuys.size(), 1u);
    EXPECT_NE(m.littleGuys[0]->playerSetName, "Preset");
}

// The name and scale are set before the start, to values unlike the new-farm defaults. With a
// scale of 0.01 against the default 0.07, a default applied by mistake would show at once.
TEST(ManagerStartup, LoadedFarmKeepsItsNames) {
    TinyFarm farm(RecordedStart(true));
    Manager& m = farm.manager();
    m.StartCurrentFarmName("Brook End");
    m.Settings_UiScale->SetValue(0.01f);
    farm.Start(true);
    EXPECT_EQ(m.currentSetFarmName, "Brook End");
    EXPECT_EQ(m.farmNameChanger->text(), "Brook End");
    EXPECT_EQ(m.Settings_UiScale->value(), 0.01f);
    EXPECT_EQ(m.littleGuys[0]->playerSetName, "Preset");
}

// The listener is added before the name is written, so a write that notifies would raise the count
// to 1. The text check shows that the field did change.
TEST(ManagerStartup, FarmNameIsWrittenWithoutNotifyingTheField) {
    TinyFarm farm({.startFarm = false});
    Manager& m = farm.manager();
    int changes = 0;
    m.farmNameChanger->onValueChanged.AddListener([&](const std::string&) { ++changes; });
    m.StartCurrentFarmName("Hollow Acre");
    EXPECT_EQ(m.farmNameChanger->text(), "Hollow Acre");
    EXPECT_EQ(changes, 0);
}

// Joins a worker who is already listed with a new farm. The list must stay at one entry, yet his
// slot is still added once, so being listed does not skip the slot.
TEST(ManagerStartup, AWorkerTheSceneAlreadyListedIsNotListedTwice) {
    TinyFarm farm(RecordedStart(true));
    RecordingManager& m = farm.recorder();
    m.calls.clear();
    farm.Start(false);
    EXPECT_EQ(m.littleGuys.size(), 1u);
    EXPECT_EQ(m.Count("AddLittleGuySlot"), 1);
}

BuildingData Record(const char* name) {
    BuildingData d;
    d.name = name;
    return d;
}
// BuildingRef::dataRef takes the address of these records, so they live at namespace scope and
// outlast the setup lambdas that hand them out.
const BuildingData kStorage = Record("Storage");
const BuildingData kHive = Record("Beehive");

// Layer 6 is the default because the start-up acts on the buildings there. Another layer keeps an
// object out of its reach, and a null data pointer stands for a building with no record.
SceneObject& AddBuilding(Scene& s, const char* name, const BuildingData* data, int layer = 6) {
    SceneObject& ob = s.CreateObject(name);
    ob.SetTag("Building");
    ob.SetLayer(layer);
    ob.AddComponent<BuildingRef>().dataRef = data;
    return ob;
}

// The scene brings its own Storage and the setup adds four more buildings. Storage is kept and
// placed, while Hive and No Record are switched off. Elsewhere is on layer 3 and is left alone.
// Two active tagged buildings remain, Storage and Elsewhere, which gives the final count of 2.
TEST(ManagerStartup, NewFarmKeepsTheFirstStorageAndNoOtherBuilding) {
    TinyFarmOptions o;
    o.startFarm = false;
    o.adjust = [](Scene& s, Manager&) {
        AddBuilding(s, "Hive", &kHive);
        // This one is inactive before the start, so the checks on it show that a further storage
        // is neither switched on nor marked as placed.
        AddBuilding(s, "Second Storage", &kStorage).SetActive(false);
        AddBuilding(s, "No Record", nullptr);
        AddBuilding(s, "Elsewhere", &kHive, 3);
    };
    TinyFarm farm(o);
    Manager& m = farm.manager();
    farm.Start(false);
    Scene& s = farm.scene();
    SceneObject* first = s.FindRoot("Storage");
    ASSERT_EQ(m.markets.size(), 1u);
    EXPECT_EQ(m.markets[0].Get(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(first->GetComponent<BuildingRef>()->isPlaced);
    EXPECT_FALSE(s.FindRoot("Second Storage")->activeSelf());
    EXPECT_FALSE(s.FindRoot("Second Storage")->GetComponent<BuildingRef>()->isPlaced);
    EXPECT_FALSE(s.FindRoot("Hive")->activeSelf());
    EXPECT_FALSE(s.FindRoot("No Record")->activeSelf());
    EXPECT_TRUE(s.FindRoot("Elsewhere")->activeSelf()) << "another layer";
    // allBuildings: the active objects tagged Building.
    EXPECT_EQ(m.allBuildings.size(), 2u);
}

// A storage already in markets takes the single place. The scene's own Storage is then treated as
// a surplus building and switched off, and the list keeps its one entry.
TEST(ManagerStartup, MarketsTheSceneAlreadyFilledStayActive) {
    TinyFarmOptions o;
    o.startFarm = false;
    o.adjust = [](Scene& s, Manager& m) {
        SceneObject& listed = AddBuilding(s, "Listed Storage", &kStorage);
        m.markets.emplace_back(listed);
    };
    TinyFarm farm(o);
    Manager& m = farm.manager();
    farm.Start(false);
    ASSERT_EQ(m.markets.size(), 1u);
    EXPECT_TRUE(farm.scene().FindRoot("Listed Storage")->activeSelf());
    EXPECT_FALSE(farm.scene().FindRoot("Storage")->activeSelf()) << "markets was not empty";
}

TEST(ManagerStartup, EditLayerAndSellAmountAreClampedAtStart) {
    TinyFarmOptions o = RecordedStart(false);
    // Copies the old setup before o.adjust is overwritten. A lambda that called o.adjust through a
    // reference would end up calling itself.
    auto inner = o.adjust;
    o.adjust = [inner](Scene& s, Manager& m) {
        inner(s, m);
        // These values lie outside what the start leaves behind: the layer limit goes from 3 to 2,
        // the current layer follows it to 2, sorting is turned off, and the sell amount rises from
        // -5 to 1.
        m.maxSortGroup = 3;
        m.sorting = true;
        m.amountOfItemsToSell = -5;
    };
    TinyFarm farm(o);
    Manager& m = farm.manager();
    farm.Start(false);
    EXPECT_EQ(m.maxSortGroup, 2);
    EXPECT_EQ(m.sortingGroup, 2);
    EXPECT_FALSE(m.sorting);
    EXPECT_EQ(m.amountOfItemsToSell, 1);
}

// Each call must stay pending while the elapsed time is below its delay and be gone on the first
// frame that reaches it. On a frame at 0.03, for example, the scan has fired and the language call
// still waits for 0.05. Time is read from the engine clock, so the test assumes no frame length.
TEST(ManagerStartup, ScanAndLanguageFireOnTheFirstFrameAtTheirDelay) {
    TinyFarm farm({.startFarm = false});
    Manager& m = farm.manager();
    farm.Start(false);
    const float start = engine::Time::time();
    bool scanFired = false, languageFired = false;
    for (int i = 0; i < 10; ++i) {
        farm.Step();
        const float elapsed = engine::Time::time() - start;
        EXPECT_EQ(m.IsInvoking("TotalGraphScan"), elapsed < 0.02f) << "frame " << i + 1;
        EXPECT_EQ(m.IsInvoking("StartJournalNLanguage"), elapsed < 0.05f) << "frame " << i + 1;
        // The checks in the loop would also hold if both calls stayed pending for all ten frames.
        // These flags make sure that each delay was really passed.
        scanFired = scanFired || !m.IsInvoking("TotalGraphScan");
        languageFired = languageFired || !m.IsInvoking("StartJournalNLanguage");
    }
    EXPECT_TRUE(scanFired);
    EXPECT_TRUE(languageFired);
    EXPECT_TRUE(m.initialGraphScanStarted);
}

// Missing services are an accepted state here: the start must finish and also log no error, unlike
// the missing day and night handler in the next test.
TEST(ManagerStartup, WithoutJournalOrTutorialServiceStartUpCompletes) {
    TinyFarmOptions o;
    o.startFarm = false;
    o.adjust = [](Scene& s, Manager&) {
        s.FindFirst<Journal>()->object().SetActive(false);
        s.FindFirst<TutorialHandler>()->object().SetActive(false);
    };
    TinyFarm farm(o);
    LogCapture log;
    farm.Start(false);
    EXPECT_TRUE(farm.manager().Started());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The failure in the ambience step is caught and logged, so the steps after it still run and the
// farm counts as started.
TEST(ManagerStartup, AmbienceFailureIsLoggedAndStartUpGoesOn) {
    TinyFarmOptions o;
    o.startFarm = false;
    o.adjust = [](Scene& s, Manager&) { s.FindFirst<DayNightHandler>()->object().SetActive(false); };
    TinyFarm farm(o);
    LogCapture log;
    farm.Start(false);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Error Object reference not set"));
    EXPECT_TRUE(farm.manager().Started());
}

TEST(ManagerStartup, ADestroyedSoundServiceIsForgotten) {
    TinyFarm farm({.startFarm = false});
    Manager& m = farm.manager();
    farm.Step();
    farm.Start(false);
    farm.Step();
    // audioManagerSet is static and has to be true at this point, otherwise the last check would
    // hold without the start-up having cleared anything.
    ASSERT_TRUE(Manager::audioManagerSet);
    engine::Destroy(Manager::audioManager->object());
    farm.Step();
    // The farm has already started once, so the flag is cleared before AllStartStuff is called
    // again directly, now with the sound service destroyed.
    m.started = false;
    m.AllStartStuff(true, 0.0f);
    EXPECT_FALSE(Manager::audioManagerSet);
}

// An exception from an unguarded step leaves Start and nothing is rolled back. The scan scheduled
// earlier stays pending, while the language call, which belongs after the failing step, is not
// scheduled.
TEST(ManagerStartup, AFailingUnguardedStepLeavesTheFarmNotStarted) {
    TinyFarm farm({.startFarm = false, .recording = true});
    RecordingManager& m = farm.recorder();
    m.failing = "CheckShopSlotNotifications";
    EXPECT_THROW(farm.Start(false), std::runtime_error);
    EXPECT_FALSE(m.Started());
    EXPECT_TRUE(m.IsInvoking("TotalGraphScan")) << "scheduled before the failing step";
    EXPECT_FALSE(m.IsInvoking("StartJournalNLanguage"));
}

// Keeps the pointers it receives, so the test can compare identity and count, not just names.
class ChosenTutorial : public TutorialHandler {
public:
    std::vector<const TutorialDetails*> setUp;
    void SetupATutorial(const TutorialDetails* details) override { setUp.push_back(details); }
};

TEST(ManagerStartup, TheTutorialServicesStartTutorialIsSetUpFirst) {
    // Being static, the record can be named in the setup lambda without a capture, and its address
    // stays valid for as long as the service holds it.
    static const TutorialDetails chosen = [] {
        TutorialDetails d;
        d.name = "Chosen";
        d.index = 4;
        return d;
    }();
    TinyFarmOptions o;
    o.startFarm = false;
    o.adjust = [](Scene& s, Manager&) {
        Replace<TutorialHandler, ChosenTutorial>(s);
        s.FindFirst<ChosenTutorial>()->startTutorial = &chosen;
    };
    TinyFarm farm(o);
    farm.Start(false);
    auto* tutorials = farm.scene().FindFirst<ChosenTutorial>();
    ASSERT_NE(tutorials, nullptr);
    EXPECT_EQ(tutorials->setUp, std::vector<const TutorialDetails*>{&chosen});
}

// The scene holds two objects tagged Carry, but one is inactive when the start collects them, so
// the list gets one entry. One unlocked animal is enough to show the animal button, and area
// planting set beforehand is carried into ap_wasMarked.
TEST(ManagerStartup, ListsAreTakenFromTheScene) {
    TinyFarmOptions o;
    o.startFarm = false;
    o.adjust = [](Scene& s, Manager& m) {
        s.CreateObject("Apple").SetTag("Carry");
        s.CreateObject("Hidden Apple").SetTag("Carry");
        s.FindRoot("Hidden Apple")->SetActive(false);
        // unlockedAnimals stores a pointer, so the record must outlive this lambda.
        static const AnimalData chicken{"Chicken", {}};
        m.unlockedAnimals.push_back(&chicken);
        m.areaPlant = true;
    };
    TinyFarm farm(o);
    Manager& m = farm.manager();
    farm.Start(false);
    ASSERT_EQ(m.itemsToCarry.size(), 1u);
    EXPECT_EQ(m.itemsToCarry[0]->name(), "Apple");
    EXPECT_TRUE(m.animalButton->object().activeSelf());
    EXPECT_EQ(m.ap_areaPlantButtonImage.Get(), m.ap_areaPlantButton->object().GetComponent<engine::Image>());
    EXPECT_TRUE(m.ap_wasMarked);
}

TEST(ManagerStartup, FirstWorkerTabSortsTheWorkerList) {
    TinyFarm farm({.startFarm = false, .recording = true});
    RecordingManager& m = farm.recorder();
    farm.Start(false);
    // Clears the calls of the start-up itself. Exactly one entry after the click then also shows
    // that the tab's handler is attached once, not twice.
    m.calls.clear();
    m.lgh_guyTabs.front().tabRef->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(m.calls, std::vector<std::string>{"LGH_SortLittleGuys"});
}

}  // namespace

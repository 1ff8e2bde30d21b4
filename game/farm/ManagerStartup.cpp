// Manager's start-up wiring: AllStartStuff turns a restored or fresh scene into a running farm,
// in a fixed order, and schedules the full path-finder scan and the language.
#include <algorithm>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/farm/BuildingRef.h"
#include "engine/text/RichText.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/Journal.h"
#include "game/interface/TutorialHandler.h"
#include "game/save/SaveManager.h"
#include "game/shared/BuildingData.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"
#include "game/world/DayNightHandler.h"

using engine::Ref;
using engine::SceneObject;

namespace {
// The layer of the scene's building objects, and the record a new farm keeps one of.
constexpr int kBuildingLayer = 6;
constexpr std::string_view kStorageRecord = "Storage";
constexpr std::string_view kBuildingTag = "Building";
constexpr std::string_view kKegTag = "Keg";
constexpr std::string_view kCookingPotTag = "CookingPot";
constexpr std::string_view kTreeTapTag = "TreeTap";
constexpr std::string_view kFishTrapTag = "FishTrap";

template <class T>
bool Contains(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r == item; });
}
}  // namespace

void Manager::StartCurrentFarmName(const std::string& nameToSet) {
    currentSetFarmName = nameToSet;
    if (engine::InputField* field = farmNameChanger.Get()) {
        // A loaded name is shown as the player typed it: markup in it is text, never layout.
        if (engine::RichText* text = field->textComponent()) text->SetRichText(false);
        field->SetTextWithoutNotify(nameToSet);
    }
}

void Manager::AllStartStuff(bool loaded, float delta) {
    engine::Scene& s = scene();

    // 1. Progress goals.
    SortProgressDatas();
    SetupProgressData();

    // 2. New-farm defaults.
    if (!loaded) {
        StartCurrentFarmName("Untitled Plotmere");
        // The handheld checks run, but every device gets the handheld defaults.
        CheckSteamDeckNForceFullscreenIfSo();
        if (engine::Slider* slider = Settings_UiScale.Get()) slider->SetValue(0.07f);
        DealWithSteamDeckNMobileFirstLoad();
        // Workers the scene already listed keep their single entry.
        for (LittleGuy* guy : s.FindAll<LittleGuy>()) {
            guy->playerSetName = LittleGuy::GetRandomName();
            if (!Contains(littleGuys, guy)) littleGuys.emplace_back(guy);
        }
        // Exactly one storage and no other building. Objects the scene already put in markets
        // stay as they are.
        for (SceneObject* ob : SaveManager::FindSceneObjectsWithLayer(kBuildingLayer)) {
            if (!ob->CompareTag(kBuildingTag)) continue;
            if (Contains(markets, ob)) continue;
            if (markets.empty()) {
                BuildingRef* building = ob->GetComponent<BuildingRef>();
                if (building && building->dataRef && building->dataRef->name == kStorageRecord) {
                    building->isPlaced = true;
                    ob->SetActive(true);
                    markets.emplace_back(ob);
                    continue;
                }
            }
            ob->SetActive(false);
        }
    }

    // 3. Worker rows, by list position.
    for (std::size_t i = 0; i < littleGuys.size(); ++i) {
        if (LittleGuy* guy = littleGuys[i].Get()) AddLittleGuySlot(*guy, static_cast<int>(i));
    }

    // 4. A loaded farm's grid comes from the load.
    if (!loaded) SetTiles();

    // 5. Buildings on the grid: every object building, those the workers find by their own tag
    // too, so a restored keg or tree tap stays listed.
    allBuildings.clear();
    for (std::string_view tag : {kBuildingTag, kKegTag, kCookingPotTag, kTreeTapTag, kFishTrapTag}) {
        for (SceneObject* ob : s.FindAllWithTag(tag)) {
            if (!Contains(allBuildings, ob)) allBuildings.emplace_back(ob);
        }
    }
    CheckBuildingTiles();

    // 6. Shop.
    GenerateShopItems();
    if (amountOfItemsToSell < 0) amountOfItemsToSell = 1;
    ChangeAmountToSell(0);
    ChangeAmountToBuy(0);

    // 7. Forest.
    SetupForest(delta);

    // 8. The start tutorial (its lookup loads the tutorials).
    TutorialHandler* tutorialHandler = TutorialHandler::instance.Get();
    if (!tutorialHandler) tutorialHandler = s.FindFirst<TutorialHandler>();
    if (tutorialHandler) tutorialHandler->SetupATutorial(tutorialHandler->FindStartTutorial());

    // 9. Items already lying on the farm.
    itemsToCarry.clear();
    for (SceneObject* ob : s.FindAllWithTag(tag_Carry)) itemsToCarry.emplace_back(ob);

    // 10. Plant shake data.
    for (const Ref<PlantDataHolder>& p : allPlants) CalculateTileShakes(p.Get());
    for (const Ref<PlantDataHolder>& p : plantsInForest) CalculateTileShakes(p.Get());

    // 11. Edit layers. SetSortingLayerTo does nothing for the layer that is already current,
    // so the up and down buttons get their state directly.
    sorting = false;
    if (maxSortGroup > 2) maxSortGroup = 2;
    sortingGroup = maxSortGroup;
    SetSortingLayerText();
    SetSortingVisibility();
    SetSortingLayerTo(sortingGroup);
    SetSortingLayerButtons(sortingGroup);

    // 12. Weather.
    currentRainIntensity = 0.0f;
    targetRainIntensity = 0.0f;
    thunderSoundTime = 0.0f;

    // 13. Ambience.
    engine::Guard("Error ", [&] {
        if (!audioManagerSet) {
            RefreshAudioManager();
        } else if (audioManager == nullptr) {
            audioManagerSet = false;
        }
        if (audioManagerSet) {
            DayNightHandler* dayNight = DayNightHandler::instance.Get();
            if (!dayNight) dayNight = s.FindFirst<DayNightHandler>();
            audioManager->DayNightAmbientSwap(engine::Deref(dayNight, "DayNightHandler").nightTime);
        }
    });

    // 14. The full path-finder scan.
    if (!aStarController) aStarController = Ref<engine::PathFinder>(engine::PathFinder::active());
    Invoke("TotalGraphScan", 0.02f);

    // 15. Worker menu.
    if (!lgh_guyTabs.empty()) {
        if (SceneObject* tab = lgh_guyTabs.front().tabRef.Get()) {
            if (auto* button = tab->GetComponentInChildren<engine::Button>(true)) {
                button->onClick.AddListener([self = Ref<Manager>(this)] {
                    if (Manager* m = self.Get()) m->LGH_SortLittleGuys(0);
                });
            }
        }
    }
    for (const Ref<LittleGuy>& ref : littleGuys) {
        LittleGuy* guy = ref.Get();
        if (guy && static_cast<int>(guy->type) >= 2) LGH_SetupTab(guy->type, *guy);
    }
    LGH_SortLittleGuys(0);
    LGH_CheckButtonStuff(lgh_currentSortGuyType);
    LGH_SetGuyAmountText();

    // 16. Area planting; the next frame shows the harvest marks.
    AreaPlantCheckSprite();
    AP_CheckSeeds();
    ap_wasMarked = true;

    // 17. Lists.
    SortInventoryItems(inventoryTabSelected);
    ResetActiveScrollbar();
    SortShopItems(shopTabSelected);

    // 18. Settings views.
    CheckEdgeScroll();
    CheckFullScreen();
    CheckWindowed();
    CheckTopMost();
    CheckDestructionLayers();
    CheckShopSlotNotifications();

    // 19. The language.
    Invoke("StartJournalNLanguage", 0.05f);

    // 20. Animals.
    if (engine::Image* button = animalButton.Get()) {
        if (!button->object().activeSelf() && (!animalSlots.empty() || !unlockedAnimals.empty())) {
            button->object().SetActive(true);
        }
    }
    if (animalSlots.empty()) SortAnimalSlots(nullptr, 0);

    // 21. Middle menu.
    CheckBuildingMMMoveable(saveBuildingScroll * 7);
    CheckSeedMMMoveable(saveSeedScroll * 7);

    // 22. Running.
    started = true;
    mainLoaded = true;

    // 23. Camera.
    if (loaded) {
        OrthoAdjust(0.0f, false);
    } else {
        OrthoAdjustMenu(0.0f, false);
    }

    // 24. Held seed.
    GrabPlant(0);

    // 25. Water and shore.
    CheckForAllWaterTiles();
    CheckForShorelineTiles();

    // 26. Journal.
    Journal* journal = Journal::instance.Get();
    if (!journal) journal = s.FindFirst<Journal>();
    if (journal) journal->StartStuff();

    // 27. Interface sizing and purchasable land.
    AdjustUISizing();
    CheckSorting_OnUIScaleChange();
    CheckPurchasableLand();

    // 28. The area-planting tool shows as selected.
    if (areaPlant) {
        if (!ap_areaPlantButtonImage) {
            if (engine::Button* b = ap_areaPlantButton.Get()) {
                ap_areaPlantButtonImage = Ref<engine::Image>(b->object().GetComponent<engine::Image>());
            }
        }
        SelectTool(ap_areaPlantButtonImage.Get());
    }
}

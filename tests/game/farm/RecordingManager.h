/*
 * Overrides a long run of Manager's virtual methods with bodies that write their own name to one
 * shared list, so a test can drive the base class's control flow and then check which handlers it
 * reached, how often and in what order. Each override goes through Record, which adds the name
 * before it may throw, so a handler made to fail still appears in the list. Count and Only read
 * that list back without changing it. Nothing here empties the list, so a test interested in one
 * frame has to clear it first or compare with an earlier state. SetGoldCurrency is the one
 * override that also runs the base body.
 */
#pragma once
// A Manager whose per-frame handlers and start-up steps only record their names, in call order.
// One of them can be made to throw, to show that its guard logs and the frame goes on.
#include <stdexcept>
#include <string>
#include <vector>

#include "game/farm/Manager.h"

// The names passed to Record are plain strings kept in step with the methods by hand. The override
// keyword makes a changed base signature fail to compile, but a wrong string compiles and shows up
// only as a count of zero. Virtual calls made while Manager's own constructor runs do not reach
// these overrides, because the derived part does not exist yet.
class RecordingManager : public Manager {
public:
    // Grows by one entry for each recorded call, repeats included, for as long as the object
    // lives. It is public so that a test can compare or clear it directly.
    std::vector<std::string> calls;
    // The handler that throws std::runtime_error(failMessage) when it is called.
    std::string failing;
    // Read only at the moment of the throw, so it can be changed at any time before the failing
    // handler is called.
    std::string failMessage = "boom";

    // The single path by which a call enters the list. Overrides that return a value call it
    // first, so when it throws they return nothing to their caller.
    void Record(const char* name) {
        // Written before the check below, so the list shows that the failing handler was reached,
        // and handlers called after it follow in their true order.
        calls.emplace_back(name);
        // Compares contents, not pointers. The throw repeats on every matching call while failing
        // keeps its value, so a handler that runs each frame fails each frame. Left at its
        // default, failing matches none of the names below.
        if (failing == name) throw std::runtime_error(failMessage);
    }
    // How often a handler was called.
    int Count(const std::string& name) const {
        // Only exact matches count: a misspelt name gives 0 and not an error, which matters when a
        // test expects zero calls.
        int n = 0;
        for (const auto& c : calls) n += c == name ? 1 : 0;
        return n;
    }
    // The recorded calls that are in `names`, in order.
    std::vector<std::string> Only(const std::vector<std::string>& names) const {
        // Walks the calls on the outside and the names on the inside, so the result follows call
        // order and not the order of names. With calls A, B, A, C and names B, A the result is A,
        // B, A. The inner loop does not stop at a match, so a name listed twice in names would
        // double each of its calls.
        std::vector<std::string> out;
        for (const auto& c : calls)
            for (const auto& n : names)
                if (c == n) out.push_back(c);
        return out;
    }

    // None of the stubs from here to SetGoldCurrency runs its base body. State that body would
    // have changed stays as it was, and any further handler it would have called is missing from
    // the list. Arguments are dropped too, so a test can tell that a handler ran but not with what
    // values.
    void Update_OrientationCheck() override { Record("Update_OrientationCheck"); }
    void Update_TouchGestures(float /*delta*/) override { Record("Update_TouchGestures"); }
    void Update_MouseSetterPart1() override { Record("Update_MouseSetterPart1"); }
    void Update_MouseDetailSetter() override { Record("Update_MouseDetailSetter"); }
    void Update_SecondaryButtonExits() override { Record("Update_SecondaryButtonExits"); }
    void Update_HideInterfaceKey() override { Record("Update_HideInterfaceKey"); }
    void Update_Hotkeys() override { Record("Update_Hotkeys"); }
    void Update_AnimalNameField() override { Record("Update_AnimalNameField"); }
    void Update_InterfaceScale() override { Record("Update_InterfaceScale"); }
    void Update_WorkerTabSlide() override { Record("Update_WorkerTabSlide"); }
    void Update_DestructionPointerBob(float /*timeSinceStart*/) override { Record("Update_DestructionPointerBob"); }
    void Update_MiddleMenuSideBarFade(float /*delta*/) override { Record("Update_MiddleMenuSideBarFade"); }
    void Update_MultiBuyPanel(float /*delta*/) override { Record("Update_MultiBuyPanel"); }
    void Update_MiddleMenuSlide(float /*delta*/) override { Record("Update_MiddleMenuSlide"); }
    void Update_EditLayerPopup() override { Record("Update_EditLayerPopup"); }
    void Update_EarlyPopupDismissal(float /*delta*/) override { Record("Update_EarlyPopupDismissal"); }
    void Update_AreaDragHandler(float /*delta*/) override { Record("Update_AreaDragHandler"); }
    void Update_HarvestMarks() override { Record("Update_HarvestMarks"); }
    void SetTiles() override { Record("SetTiles"); }
    void CheckBuildingTiles() override { Record("CheckBuildingTiles"); }
    void CheckForAllWaterTiles() override { Record("CheckForAllWaterTiles"); }
    void CheckForShorelineTiles() override { Record("CheckForShorelineTiles"); }
    void Update_PlantGrowthHandler(float /*delta*/) override { Record("Update_PlantGrowthHandler"); }
    void Update_MenuGrowthHandler(float /*delta*/) override { Record("Update_MenuGrowthHandler"); }
    void GrabPlant(int /*selectDir*/) override { Record("GrabPlant"); }
    void SetupForest(float /*delta*/) override { Record("SetupForest"); }
    void SetupMenuForest(float /*delta*/) override { Record("SetupMenuForest"); }
    void CheckPurchasableLand() override { Record("CheckPurchasableLand"); }
    void CameraMovement(float /*delta*/) override { Record("CameraMovement"); }
    void OrthoAdjust(float /*zoom*/, bool /*set*/) override { Record("OrthoAdjust"); }
    void OrthoAdjustMenu(float /*zoom*/, bool /*set*/) override { Record("OrthoAdjustMenu"); }
    void AreaPlantCheckSprite() override { Record("AreaPlantCheckSprite"); }
    void AP_CheckSeeds() override { Record("AP_CheckSeeds"); }
    void Update_BuildingSeedPlaceHandler(engine::Vec3i /*cellPos*/, engine::Vec3 /*target*/, float /*delta*/) override { Record("Update_BuildingSeedPlaceHandler"); }
    void Update_HovererTileChangeHandler() override { Record("Update_HovererTileChangeHandler"); }
    void Update_DeselectHeldBuilding() override { Record("Update_DeselectHeldBuilding"); }
    void CursorShowHeldItem(float /*delta*/) override { Record("CursorShowHeldItem"); }
    void Update_ManageUISeedDisplay(float /*delta*/) override { Record("Update_ManageUISeedDisplay"); }
    void HighlighterPolish(engine::Vec3 /*target*/, float /*delta*/) override { Record("HighlighterPolish"); }
    void CheckBeehiveUIStuff(const BuildingData* /*buildToCompare*/, engine::Vec3i /*cellPos*/) override { Record("CheckBeehiveUIStuff"); }
    void Update_SortingLayerHandler() override { Record("Update_SortingLayerHandler"); }
    void Update_BuildModeChangeHandler() override { Record("Update_BuildModeChangeHandler"); }
    void Update_DestructionMode() override { Record("Update_DestructionMode"); }
    void SetSortingLayerText() override { Record("SetSortingLayerText"); }
    void SetSortingVisibility() override { Record("SetSortingVisibility"); }
    void SetSortingLayerTo(int /*layer*/) override { Record("SetSortingLayerTo"); }
    void SetSortingLayerButtons(int /*layer*/) override { Record("SetSortingLayerButtons"); }
    void CheckDestructionLayers() override { Record("CheckDestructionLayers"); }
    void Update_LittleGuyTaskAssigner() override { Record("Update_LittleGuyTaskAssigner"); }
    void AddLittleGuySlot(LittleGuy& /*guy*/, int /*index*/) override { Record("AddLittleGuySlot"); }
    void LGH_SortLittleGuys(int /*type*/) override { Record("LGH_SortLittleGuys"); }
    void LGH_SetupTab(GuyType /*type*/, LittleGuy& /*guy*/) override { Record("LGH_SetupTab"); }
    // The empty braces give an array of four false values, so code that asks about the buttons
    // sees all of them off.
    std::array<bool, 4> LGH_CheckButtonStuff(GuyType /*type*/) override { Record("LGH_CheckButtonStuff"); return {}; }
    void LGH_SetGuyAmountText() override { Record("LGH_SetGuyAmountText"); }
    // Passes the value on so that the farm's gold really changes and code that reads it keeps
    // working. The name is recorded first: if this handler is the failing one, the base is not
    // reached and the gold stays as it was. Any overridden handler the base body calls is recorded
    // after this name.
    void SetGoldCurrency(int value) override { Record("SetGoldCurrency"); Manager::SetGoldCurrency(value); }
    void SetGoldText() override { Record("SetGoldText"); }
    void UpdateInventoryRows() override { Record("UpdateInventoryRows"); }
    void SortInventoryItems(int /*tabNum*/) override { Record("SortInventoryItems"); }
    void GenerateShopItems() override { Record("GenerateShopItems"); }
    void ChangeAmountToSell(int /*change*/) override { Record("ChangeAmountToSell"); }
    void ChangeAmountToBuy(int /*change*/) override { Record("ChangeAmountToBuy"); }
    void SortShopItems(int /*tabNum*/) override { Record("SortShopItems"); }
    void CheckShopSlotNotifications() override { Record("CheckShopSlotNotifications"); }
    void CheckBuildingMMMoveable(int /*currentIndex*/) override { Record("CheckBuildingMMMoveable"); }
    void CheckSeedMMMoveable(int /*currentIndex*/) override { Record("CheckSeedMMMoveable"); }
    void SortProgressDatas() override { Record("SortProgressDatas"); }
    void SetupProgressData() override { Record("SetupProgressData"); }
    void CheckProgressDataProgress() override { Record("CheckProgressDataProgress"); }
    void UnlockAchievement(const Journal::AchieveHold& /*achieve*/) override { Record("UnlockAchievement"); }
    // No particle is made, so a test can check that one was asked for but finds nothing in the
    // scene.
    void CreateParticle(engine::Vec3 /*pos*/, float /*height*/, float /*velocity*/, engine::Color /*passedInColor*/, engine::SpritePtr /*passedInSprite*/) override { Record("CreateParticle"); }
    void Update_ParticleHandler(float /*timeCurrentTime*/, float /*delta*/) override { Record("Update_ParticleHandler"); }
    void Update_AnimalBugFoodSpawning(float /*delta*/) override { Record("Update_AnimalBugFoodSpawning"); }
    void Update_ButterflySpawnHandler(float /*delta*/) override { Record("Update_ButterflySpawnHandler"); }
    void Update_WeatherHandler(float /*delta*/) override { Record("Update_WeatherHandler"); }
    // The pointer is not looked at, so a null holder is accepted here whatever the base method
    // needs.
    void CalculateTileShakes(PlantDataHolder* /*plantToShake*/) override { Record("CalculateTileShakes"); }
    void SortAnimalSlots(engine::RectTransform* /*rect*/, int /*index*/) override { Record("SortAnimalSlots"); }
    void Update_MenuMoveHandler(float /*delta*/) override { Record("Update_MenuMoveHandler"); }
    void Update_DisplayDescriptionPopup(float /*delta*/) override { Record("Update_DisplayDescriptionPopup"); }
    void AudioFocusVolumeCheck(float /*delta*/) override { Record("AudioFocusVolumeCheck"); }
    void Update_ResolutionHandler() override { Record("Update_ResolutionHandler"); }
    void EscapePressed() override { Record("EscapePressed"); }
    void Update_FarmNameChangerUI(float /*delta*/) override { Record("Update_FarmNameChangerUI"); }
    void Update_ScrollHandler() override { Record("Update_ScrollHandler"); }
    void Update_CanvasFadeHandler(float /*delta*/) override { Record("Update_CanvasFadeHandler"); }
    // Reports a width of 0 for every message and leaves the label untouched, so a layout computed
    // from it is not meaningful under this class.
    int GetWidthOfMessage(const std::string& /*message*/, engine::RichText* /*label*/) override { Record("GetWidthOfMessage"); return {}; }
    void AdjustPopupMenuMain(float /*adjustNumber*/) override { Record("AdjustPopupMenuMain"); }
    void CallStrip() override { Record("CallStrip"); }
    // Only the name is kept, so a test can follow a link button without a browser opening. The
    // address itself is not recorded.
    void OpenURL(const std::string& /*url*/) override { Record("OpenURL"); }
    void Settings_EnableFullScreen() override { Record("Settings_EnableFullScreen"); }
    void ResetActiveScrollbar() override { Record("ResetActiveScrollbar"); }
    void CheckEdgeScroll() override { Record("CheckEdgeScroll"); }
    void CheckFullScreen() override { Record("CheckFullScreen"); }
    void CheckWindowed() override { Record("CheckWindowed"); }
    void CheckTopMost() override { Record("CheckTopMost"); }
    void AdjustUISizing() override { Record("AdjustUISizing"); }
    void CheckSorting_OnUIScaleChange() override { Record("CheckSorting_OnUIScaleChange"); }
    // The image is ignored and the tool in hand does not change; a test that needs a tool must set
    // it on the manager itself.
    void SelectTool(engine::Image* /*image*/) override { Record("SelectTool"); }
};

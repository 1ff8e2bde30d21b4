// Manager: build mode, moving buildings and the edit layers.
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/BuildingSupport.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/production/AutoSeeder.h"
#include "game/production/Beehive.h"
#include "game/production/Sprinkler.h"
#include "game/save/SaveManager.h"
#include "game/shared/BuildingData.h"

using engine::Input;
using engine::Vec3;

namespace {

// The same puff marks a building set down and a move that was cancelled.
constexpr int kDustParticles = 9;
// Faster than this (world units a frame) a lifted building follows the pointer; slower, it
// snaps to the hovered cell. It hangs one unit above either.
constexpr float kFollowThreshold = 0.15f;
constexpr float kCarriedAbove = 1.0f;
// The mode header is its title's width plus this.
constexpr float kHeaderMargin = 50.0f;
// Opacity of whatever does not belong to the chosen layer while the layer view is on.
constexpr float kFaded = 0.1f;
// Opacity a plant holder goes back to after the layer view when its data is missing or nothing is
// planted in it.
constexpr float kUnplantedSeed = 0.5f;

void SetActive(const engine::Ref<engine::SceneObject>& ob, bool active) {
    if (engine::SceneObject* o = ob.Get()) o->SetActive(active);
}
// An empty reference also counts as inactive, so callers that act on "exists but hidden" test the
// reference first.
bool IsActive(const engine::Ref<engine::SceneObject>& ob) { return ob && ob->activeSelf(); }

engine::Color White(float alpha) { return engine::Color(1.0f, 1.0f, 1.0f, alpha); }

}  // namespace

// Destruction mode is switched off and its own check run before the flip, so CheckBuildMode
// already reads destructionMode as false when it sets the destruction list and the move group.
void Manager::BuildModeButton() {
    if (destructionMode) {
        destructionMode = false;
        CheckDestructionMode();
    }
    buildMode = !buildMode;
    DisableAxeNSickle();
    CheckBuildMode();
}

// Applies the buildMode flag to the interface without changing it, so callers set the flag first.
void Manager::CheckBuildMode() {
    engine::SceneObject* header = shadowBehindDestructNName ? &shadowBehindDestructNName->object() : nullptr;
    engine::SceneObject* farmName = farmNameUIMenu ? &farmNameUIMenu->object() : nullptr;
    if (buildMode) {
        if (!tutorial_buildMoveDone) Enable_Tutorial_BuildMove(true);
        if (header) header->SetActive(true);
        if (farmName) farmName->SetActive(false);
        buildingToPlace = nullptr;
    } else {
        if (farmName) farmName->SetActive(true);
        if (header) header->SetActive(false);
        // Leaving the mode with a building still lifted cancels the move; otherwise it would stay
        // off its cell with isPlaced false.
        if (buildMove_IsMoving) ResetBuildingMove();
    }
    // These two depend on destructionMode alone, so they are set after both branches.
    if (destructionListUI) destructionListUI->object().SetActive(destructionMode);
    if (mm_FullGroupToMove) mm_FullGroupToMove->object().SetActive(!destructionMode);
}

namespace {

// The header as wide as the mode's title plus the margin.
void WidenHeader(engine::RectTransform* header, engine::RichText* title) {
    if (!header || !title) return;
    // The layout is forced before the width is read, so the measure belongs to the present text. A
    // title 200 wide gives a header of 250; the height is kept.
    title->ForceLayout();
    header->SetSizeDelta(engine::Vec2(title->renderedWidth() + kHeaderMargin, header->sizeDelta().y));
}

}  // namespace

// Brings the grid and outline in line with buildMode. The key is read first but acted on last, so
// a press changes the flag here and the grid and outline follow on the next call.
void Manager::Update_BuildModeChangeHandler() {
    const SaveManager* keys = SaveManager::instance.Get();
    const bool keyPressed = keys && !InputDisabled() && GetKeyDown(keys->key_buildingMode.keycode);
    if (buildMode) {
        SetActive(buildModeGrid, true);
        // The hidden outline doubles as the mark of a mode just entered, so the header is measured
        // once per entry and not on every call.
        if (buildModeOverlayOutline && !IsActive(buildModeOverlayOutline)) {
            SetActive(buildModeOverlayOutline, true);
            WidenHeader(shadowBehindDestructNName.Get(), buildModeText.Get());
        }
    } else {
        // MoveBuilding hides this panel when it lifts a building, so the target dropped here is
        // one that was chosen but not lifted.
        if (IsActive(buildMoveUI_Ob)) {
            SetActive(buildMoveUI_Ob, false);
            buildMoveUI_Target.Reset();
        }
        // Destruction mode uses the same grid, so it is hidden only when neither mode is on.
        if (!destructionMode) SetActive(buildModeGrid, false);
        SetActive(buildModeOverlayOutline, false);
    }
    if (keyPressed) BuildModeButton();
}

void Manager::Update_DestructionMode() {
    // Works on the change of the flag only; previousDestructionMode is updated at once, so each
    // switch is handled a single time.
    if (destructionMode == previousDestructionMode) return;
    previousDestructionMode = destructionMode;
    if (destructionMode) {
        if (destructionOutline && !IsActive(destructionOutline)) {
            SetActive(destructionOutline, true);
            WidenHeader(shadowBehindDestructNName.Get(), destructionModeText.Get());
        }
        SetActive(buildModeGrid, true);
    } else {
        SetActive(destructionOutline, false);
        // If build mode is on, Update_BuildModeChangeHandler shows the grid again on its next
        // call.
        SetActive(buildModeGrid, false);
        ResetDestructionMode();
    }
}

// Starts a move of the building in buildMoveUI_Target. BuildMoveStep then carries it, and either
// sets it down or hands over to ResetBuildingMove.
void Manager::MoveBuilding() {
    BuildingRef* target = buildMoveUI_Target.Get();
    if (!target) return;
    // A tap hangs on its tree and goes with it: it is not lifted.
    if (target->dataRef && target->dataRef->specialBuildingType == SpecialBuildingType::TreeTap) {
        engine::Log::Warning("MoveBuilding() : a tree tap stays on its tree");
        return;
    }
    buildMove_IsMoving = true;
    target->isPlaced = false;
    buildMove_SnapbackPos = target->currentPos;
    SetActive(buildMoveUI_Ob, false);
    // Floor and not a plain cast, because a cast rounds towards zero: x = -3.5 must give cell -4,
    // while the cast alone would give -3.
    buildMove_OriginalData = GetFarmTileAt(static_cast<int>(std::floor(target->currentPos.x)),
                                           static_cast<int>(std::floor(target->currentPos.y)));
    buildings::PlayFrom(&AudioManager::buildingPickup, AudioManager::kBuildPickup);
}

// Returns false when the move was cancelled or its building is gone, and true otherwise, including
// the call that sets it down. SelectNGrab passes this on as "pointer used".
bool Manager::BuildMoveStep(Vec3 pointer, engine::Vec3i /*cellPos*/) {
    BuildingRef* target = buildMoveUI_Target.Get();
    // 1.
    if (!target) {
        ResetBuildingMove();
        return false;
    }
    // 2.
    engine::Transform& t = target->transform();
    if (mouseDelta.magnitude() > kFollowThreshold) {
        t.SetPosition(Vec3(pointer.x, pointer.y + kCarriedAbove, pointer.z));
    } else if (engine::SceneObject* high = highlighterObject.Get()) {
        const Vec3 h = high->transform().position();
        const Vec3 snapped(h.x, h.y + kCarriedAbove, h.z);
        // Moving only on a difference also keeps the sound to one play per new place. With the
        // marker at (4.5, 2.5) the building hangs at (4.5, 3.5).
        if (t.position() != snapped) {
            t.SetPosition(snapped);
            buildings::PlayFrom(&AudioManager::buildingMove, AudioManager::kBuildMove);
        }
    }
    // 3.
    if (Input::GetMouseButtonDown(1)) {
        // Cancel is tested before the set-down, so when both buttons go down together the building
        // returns.
        ResetBuildingMove();
        return false;
    }
    // 4. Set down on the hovered cell's centre, whatever the gliding marker's place, so the next
    // lift finds the cell it stands on.
    if (Input::GetMouseButtonDown(0) && hoveredData && CanPlaceBuilding(hoveredData.get(), target->dataRef)) {
        FarmTileData& cell = *hoveredData;
        const Vec3 centre = buildings::CellCentre(cell);
        t.SetPosition(centre);
        cell.isOccupied = true;
        cell.buildRef = engine::Ref<engine::Transform>(t);
        // The origin cell's record travels with the building, so it has to be taken before that
        // cell is cleared below. A new one is made only when no origin cell was found.
        cell.buildingData = buildMove_OriginalData ? buildMove_OriginalData->buildingData : MakeBuildingRefInTile(target->dataRef);
        EmitParticles(particle_HarvestDust.Get(), kDustParticles, centre, std::nullopt, std::nullopt);
        InteractWithBuilding(target, nullptr, 0.0f);
        // One place has gained a building and the other lost one, so both are scanned again.
        ReScan(centre);
        ReScan(buildMove_SnapbackPos);
        if (FarmTileData* old = buildMove_OriginalData.get()) {
            old->buildRef.Reset();
            old->isOccupied = false;
            old->buildingData.reset();
        }
        target->isSelectedForMove = false;
        target->isPlaced = true;
        // currentPos changes only on a completed set-down; until then it is the place a cancel
        // returns to.
        target->currentPos = centre;
        // Whatever these three had scanned belonged to the old place, so the mark is dropped.
        if (auto* s = target->object().GetComponent<Sprinkler>()) s->scanned = false;
        if (auto* b = target->object().GetComponent<Beehive>()) b->scanned = false;
        if (auto* a = target->object().GetComponent<AutoSeeder>()) a->scanned = false;
        buildMoveUI_Target.Reset();
        buildMove_IsMoving = false;
        buildMove_OriginalData.reset();
        CheckBeehiveUIStuff(nullptr, buildings::CellOf(cell));
    }
    // 5.
    return true;
}

// Cancels a move, and also works when the building is gone: the flag and origin cell are cleared
// either way, so no half-finished move remains.
void Manager::ResetBuildingMove() {
    if (BuildingRef* target = buildMoveUI_Target.Get()) {
        target->transform().SetPosition(target->currentPos);
        if (const FarmTileData* origin = buildMove_OriginalData.get())
            EmitParticles(particle_HarvestDust.Get(), kDustParticles, buildings::CellCentre(*origin), std::nullopt,
                          std::nullopt);
        InteractWithBuilding(target, nullptr, 0.0f);
        target->isSelectedForMove = false;
        target->isPlaced = true;
        buildMoveUI_Target.Reset();
    }
    buildMove_IsMoving = false;
    // The cell's coordinates are copied before the record is released; without an origin cell the
    // default coordinates are passed on.
    const engine::Vec3i origin = buildMove_OriginalData ? buildings::CellOf(*buildMove_OriginalData) : engine::Vec3i();
    buildMove_OriginalData.reset();
    CheckBeehiveUIStuff(nullptr, origin);
}

// Both flags fall before either check runs, because CheckBuildMode reads destructionMode too.
void Manager::DisableBuildingMoveOrDestruct() {
    buildMode = false;
    destructionMode = false;
    CheckBuildMode();
    CheckDestructionMode();
}

// ---------------------------------------------------------------------------- edit layers

void Manager::SortingVisible() {
    sorting = !sorting;
    SetSortingVisibility();
}

void Manager::SetSortingVisibility() {
    SetActive(sortingChangeButtons, sorting);
    if (engine::Image* toggle = sortingButtonRef.Get()) toggle->SetSprite(sortingVisibility[sorting ? 1 : 0]);
}

void Manager::SetSortingLayerText() {
    if (engine::RichText* label = sortingLayerText.Get()) label->SetText(std::to_string(sortingGroup));
    popup_sortChanged = true;
}

// Accepts 0 up to and including maxSortGroup. The present layer is ignored quietly, and one
// outside the range is logged and changes nothing.
void Manager::SetSortingLayerTo(int layer) {
    if (layer == sortingGroup) return;
    if (layer < 0 || layer > maxSortGroup) {
        engine::Log::Error("SetSortingLayerTo({0}) : ERROR || Trying To Set To A Non-Existent Layer", layer);
        return;
    }
    sortingGroup = layer;
    SetSortingLayerButtons(layer);
    SetSortingLayerText();
}

// The buttons stop at the ends of the range: with maxSortGroup 2, layer 2 disables up and layer 0
// disables down.
void Manager::SetSortingLayerButtons(int layer) {
    if (engine::Button* up = sortingButtonUp.Get()) up->SetInteractable(layer < maxSortGroup);
    if (engine::Button* down = sortingButtonDown.Get()) down->SetInteractable(layer > 0);
}

void Manager::SortingChangeLayer(int change) { SetSortingLayerTo(sortingGroup + change); }

// Tints the farm for the chosen layer, or restores it. Searching the scene is costly, so sorted
// with prevSortGroup guards the first half and wasSorting the second; each runs only after a
// change.
void Manager::Update_SortingLayerHandler() {
    engine::Scene& s = scene();
    if (sorting) {
        if (sorted && prevSortGroup == sortingGroup) return;
        wasSorting = false;
        popup_sortChanged = true;
        // The tints below know layers 0 to 2, so a higher group is pulled back before it is
        // remembered as the last one applied.
        if (sortingGroup > 2) {
            sortingGroup = 2;
            SetSortingLayerText();
        }
        prevSortGroup = sortingGroup;
        sorted = true;
        const int layer = sortingGroup;
        if (layer < 0) return;
        // Plants fade on every layer; buildings stay solid on layer 2 and floors on layer 1, so
        // layer 0 fades them all.
        for (PlantDataHolder* plant : s.FindAll<PlantDataHolder>()) {
            if (auto* r = plant->object().GetComponent<engine::SpriteRenderer>()) r->SetColor(White(kFaded));
        }
        for (BuildingRef* b : s.FindAll<BuildingRef>()) {
            if (engine::SpriteRenderer* r = b->Render()) r->SetColor(White(layer == 2 ? 1.0f : kFaded));
        }
        if (engine::Tilemap* floors = flooringTilemap.Get()) floors->SetColor(White(layer == 1 ? 1.0f : kFaded));
        if (engine::Tilemap* tiles = buildingTilemap.Get()) tiles->SetColor(White(layer == 2 ? 1.0f : kFaded));
        return;
    }
    if (wasSorting) return;
    wasSorting = true;
    for (PlantDataHolder* plant : s.FindAll<PlantDataHolder>()) {
        auto* r = plant->object().GetComponent<engine::SpriteRenderer>();
        if (!r) continue;
        const bool planted = plant->dataRef && plant->dataRef->isPlanted;
        r->SetColor(White(planted ? 1.0f : kUnplantedSeed));
    }
    for (BuildingRef* b : s.FindAll<BuildingRef>()) {
        if (engine::SpriteRenderer* r = b->Render()) r->SetColor(White(1.0f));
    }
    if (engine::Tilemap* floors = flooringTilemap.Get()) floors->SetColor(White(1.0f));
    if (engine::Tilemap* tiles = buildingTilemap.Get()) tiles->SetColor(White(1.0f));
    // Without this, opening the view again on the same layer would match prevSortGroup and leave
    // everything solid.
    sorted = false;
}

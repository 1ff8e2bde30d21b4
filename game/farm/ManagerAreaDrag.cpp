// Manager: the area drag of the frame loop. Each frame it decides from the buttons and the drag
// state which area tool runs: the sub-area drawers (pastures, decoration marks), harvest marking,
// the pergola preview and placement, destruction's listing, and area planting's confirmation
// pop-up with its cost line and keys. After it, the harvest marks over marked crops are brought
// up to date when they changed.
#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Input.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/BuildingSupport.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/AreaPlantRefHolder.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/world/AudioManager.h"

using engine::Color;
using engine::Input;
using engine::Vec2;
using engine::Vec3;
using engine::Vec3i;

namespace {

const Color kRefused(1.0f, 0.0f, 0.0f, 1.0f);
const Color kAllowed(1.0f, 1.0f, 1.0f, 1.0f);
// The pop-up hangs below a rectangle this high on the farm, above it otherwise.
constexpr float kPopupBelowFrom = 11.0f;
constexpr float kPivotBelow = 1.25f;
constexpr float kPivotAbove = -0.25f;
constexpr float kPointerOffset = 16.54f;
// The harvest mark floats over the crop.
constexpr float kMarkAbove = 0.8f;

void Show(engine::SceneObject* ob, bool show) {
    if (ob && ob->activeSelf() != show) ob->SetActive(show);
}

bool IsTreeCell(const Manager::FarmTileData& cell) {
    return cell.cropData && cell.cropData->pollenType == PollenType::Tree;
}

void AppendNumber(std::string& out, long long value) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, r.ptr);
}

// The cost line: what the missing seeds cost, struck through when the gold does not reach it.
// opening: the frame that opens the pop-up (its own form of the two).
void CostText(std::string& out, int free, int stack, int inUse, int gold, int cost, bool opening) {
    out.clear();
    const long long needed = std::max(0, free + inUse - stack);
    const long long affordable = cost == 0 ? 0 : gold / cost;
    const long long total = needed * cost;
    if (needed < 1) {
        out.append("Extra Seeds Not Needed");
    } else if (gold < cost) {
        out.append("Not Enough Money To Buy Seeds");
    } else if (gold < total) {
        out.append("Cost: <color=red><s>");
        AppendNumber(out, total);
        out.append(opening ? "</s></color> <color=green>" : "</s></color> ");
        AppendNumber(out, cost * affordable);
        out.append(opening ? "</color>(" : "(");
        AppendNumber(out, cost);
        out.append(")<sprite=0>");
    } else {
        out.append("Cost: <color=green>");
        AppendNumber(out, total);
        out.append(opening ? "</color>(" : "(");
        AppendNumber(out, cost);
        out.append(opening ? ")<sprite=0>" : ")</color><sprite=0>");
    }
}

}  // namespace

// ---------------------------------------------------------------- the frame's step

void Manager::Update_AreaDragHandler(float /*delta*/) {
    const bool primaryDown = Input::GetMouseButtonDown(0);
    const bool primaryUp = Input::GetMouseButtonUp(0);
    const bool primary = primaryDown || Input::GetMouseButton(0) || primaryUp;
    const bool secondaryUp = Input::GetMouseButtonUp(1);
    const bool secondary = Input::GetMouseButtonDown(1) || Input::GetMouseButton(1) || secondaryUp;

    EndMissedAreaReleases();
    // Pergola placing given up mid-drag (the secondary button, another choice): neither its
    // preview nor its rectangle stays behind.
    if (pergolaPreviewShown_ && !(placingPergola && (ap_startedDrag || ap_waitingForConfirm))) {
        ClearPergolaPreview();
        if (!placingPergola) {
            ap_startedDrag = false;
            ap_waitingForConfirm = false;
        }
    }

    // 1. Sub-area drawing.
    if (!mouseOverUI && subAreaDragMode && SubAreaDrawingStep(primaryDown, primary, primaryUp, secondary, secondaryUp)) return;

    // 2. The entry test.
    engine::LineRenderer* outline = ap_markedArea.Get();
    engine::SceneObject* popup = ap_confirmationPopup.Get();
    const bool dragging = ap_waitingForConfirm || ap_startedDrag;
    if (!dragging || !(areaPlant || destructionMode || placingPergola || secondary)) {
        if (!(ap_waitingForConfirm && !ap_markForHarvest)) {
            if (outline && outline->enabled()) outline->SetEnabled(false);
            Show(popup, false);
        }
        return;
    }

    // 3.1
    if (outline && !outline->enabled()) AP_SetMarkedArea();
    // 3.2 Harvest marking.
    if (ap_markForHarvest) {
        if (ap_waitingForConfirm) {
            AP_MarkPlantsForHarvest();
            buildings::PlayFrom(&AudioManager::toy_clickSounds, AudioManager::kApFinish);
        } else {
            Show(popup, false);
        }
        return;
    }
    // 3.3 Still dragging (or no usable seed): the pergola preview follows the pointer.
    if (!ap_waitingForConfirm || ap_exitedArea) {
        if (placingPergola && ap_startedDrag && !ap_waitingForConfirm && !primaryDown && !primaryUp) PergolaPreview();
        ap_waitingForConfirm = false;
        Show(popup, false);
        return;
    }
    // 3.4
    if (areaPlant && destructionMode) {
        AddAllBuildingsInMarkedArea();
        return;
    }
    // 3.5 The planting confirmation; Return goes through the gated query, so a Return typed into
    // a name field plants nothing.
    if (areaPlant && !placingPergola) {
        AreaPlantConfirmationPopup();
        if (!ap_waitingForConfirm) return;
        if (Input::GetKeyDown(engine::KeyCode::Escape)) {
            AP_DenyPlant();
        } else if (GetKeyDown(engine::KeyCode::Return)) {
            AP_ConfirmPlant();
        }
        return;
    }
    // 3.6
    if (placingPergola) {
        PergolaPlacement(primaryUp);
    } else if (!areaPlant && destructionMode) {
        AddAllBuildingsInMarkedArea();
    }
}

void Manager::EndMissedAreaReleases() {
    const bool primaryHeld = Input::GetMouseButton(0);
    // A release the click dispatch did not see (the pointer off the farm or over the interface)
    // ends the drag at its last corner, as a release there would.
    if (ap_startedDrag && !primaryHeld && !Input::GetMouseButton(1)) {
        EndAreaDrag(ap_endPos);
        if (!areaDragRight_ && !placingPergola && ap_endPos == ap_startPos) AreaSingleCellRelease();
    }
    // The sub-area drawing step does not run over the interface: a release there ends its drag.
    const bool seenRelease = Input::GetMouseButtonUp(0) && !mouseOverUI;
    if (subAreaDragMode && subDragInitialSet && !subDragWait && !primaryHeld && !seenRelease) subDragWait = true;
}

bool Manager::SubAreaDrawingStep(bool primaryDown, bool primary, bool primaryUp, bool secondary, bool secondaryUp) {
    // 1.1 A finished drag is applied.
    if (subDragWait) {
        subDragConfirm = true;
        if (pastureDrawer) {
            CreatePasture(Vec3(subDragStart), Vec3(subDragEnd));
        } else if (decorationDrawer) {
            ToggleDecorationMarks();
        }
        subDragInitialSet = false;
        subDragWait = false;
        subDragConfirm = false;
        if (engine::LineRenderer* line = subAreaDragMarkingRenderer.Get()) line->SetEnabled(false);
        return true;
    }
    // 1.3 Nothing pressed and nothing to apply: the area step goes on.
    if (!subDragConfirm && !primary && !secondary) return false;
    // 1.2 The drag follows the hovered cell while it is on the farm; a press starts it on the
    // pressed cell even when the pointer has not moved since the last drag.
    if (!primary || !(pastureDrawer || decorationDrawer)) return true;
    const bool onFarm = GetFarmTileAt(currentHover.x, currentHover.y) != nullptr;
    if (onFarm && (subDragAbleToCheck || (primaryDown && !subDragInitialSet))) {
        subDragAbleToCheck = false;
        const Vec3i hovered(currentHover.x, currentHover.y, 0);
        if (!subDragInitialSet) {
            if (engine::LineRenderer* line = subAreaDragMarkingRenderer.Get()) line->SetEnabled(true);
            subDragInitialSet = true;
            subDragStart = hovered;
        }
        subDragEnd = hovered;
        MarkDraggedArea();
    }
    const bool ends = pastureDrawer ? primaryUp : (primaryUp || secondaryUp);
    if (ends && subDragInitialSet) subDragWait = true;
    return true;
}

void Manager::ToggleDecorationMarks() {
    engine::Tilemap* markers = decorationMarkerTilemap.Get();
    const int loX = std::min(subDragStart.x, subDragEnd.x);
    const int loY = std::min(subDragStart.y, subDragEnd.y);
    const int hiX = std::max(subDragStart.x, subDragEnd.x);
    const int hiY = std::max(subDragStart.y, subDragEnd.y);
    for (int x = loX; x <= hiX; ++x) {
        for (int y = loY; y <= hiY; ++y) {
            const std::shared_ptr<FarmTileData>& cell = GetFarmTileAt(x, y);
            if (!cell) continue;
            cell->isMarkedDecoration = !cell->isMarkedDecoration;
            if (!markers) continue;
            const Vec3i at(x, y, 0);
            if (cell->isMarkedDecoration) {
                markers->SetTile(at, decorationMarkerTile);
            } else if (markers->HasTile(at)) {
                markers->SetTile(at, nullptr);
            }
        }
    }
}

// ---------------------------------------------------------------- the planting pop-up

void Manager::AreaPlantConfirmationPopup() {
    const Item* seed = plantToPlant ? plantToPlant->itemRef : nullptr;
    if (!seed) {
        AP_DenyPlant();
        return;
    }
    engine::SceneObject* popup = ap_confirmationPopup.Get();
    if (!popup) return;
    if (!ap_PopupRef) ap_PopupRef = engine::Ref<AreaPlantRefHolder>(popup->GetComponentInChildren<AreaPlantRefHolder>(true));
    AreaPlantRefHolder* ref = ap_PopupRef.Get();
    engine::RichText* costLabel = ref ? ref->cost.Get() : nullptr;
    const auto writeCost = [&](int free, bool opening) {
        if (!costLabel) return;
        Show(&costLabel->object(), ap_buySeeds);
        if (!ap_buySeeds) return;
        CostText(ap_costText_, free, plantToPlant->amountInStack, plantToPlant_CurrentInUseAmount, GoldCurrency(),
                 seed->cost, opening);
        costLabel->SetText(ap_costText_);
    };

    if (popup->activeSelf()) {
        writeCost(ap_buySeeds ? AP_CheckForEmpty() : 0, false);
        return;
    }
    const int free = AP_CheckForEmpty();
    if (free < 1) {
        AP_DenyPlant();
        return;
    }
    if (!ap_buySeedsAltered && !ap_buySeeds) {
        ap_buySeedsAltered = true;
        ap_buySeeds = true;
        AP_CheckSeeds();
    }
    if (ref) {
        if (engine::RichText* title = ref->title.Get()) title->SetText("Plant <color=yellow>" + seed->itemName + "</color>");
    }
    writeCost(free, true);

    const Vec3 c = ap_markedArea ? ap_markedArea->localBounds().center : Vec3(AreaLow());
    const bool below = c.y >= kPopupBelowFrom;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&popup->transform()))
        rect->SetPivot(Vec2(rect->pivot().x, below ? kPivotBelow : kPivotAbove));
    if (engine::RectTransform* pointer = ap_pointer.Get()) {
        const Vec2 anchor(0.5f, below ? 1.0f : 0.0f);
        pointer->SetAnchors(anchor, anchor);
        pointer->SetAnchoredPosition(Vec2(0.0f, below ? kPointerOffset : -kPointerOffset));
        const Vec3 s = pointer->localScale();
        pointer->SetLocalScale(Vec3(s.x, below ? 1.0f : -1.0f, s.z));
    }
    if (engine::RectTransform* shadow = ap_shadowPointer.Get()) Show(&shadow->object(), !below);
    popup->transform().SetPosition(c);
    popup->SetActive(true);
    buildings::PlayFrom(&AudioManager::toy_clickSounds, AudioManager::kApFinish);
}

// ---------------------------------------------------------------- pergolas

void Manager::ClearPergolaPreview() {
    if (engine::Tilemap* overlay = overlayTilemap.Get()) overlay->ClearAllTiles();
    pergolaPreviewShown_ = false;
}

void Manager::PergolaPreview() {
    engine::Tilemap* overlay = overlayTilemap.Get();
    const BuildingData* record = buildingToPlace;
    if (!overlay || !pergolaTile || !record) return;
    const engine::Tilemap* pergolas = pergolaTilemap.Get();
    ClearPergolaPreview();
    const Vec3i lo = AreaLow();
    const Vec3i hi = AreaHigh();
    long long withoutPergola = 0;
    for (int x = lo.x; x <= hi.x; ++x) {
        for (int y = lo.y; y <= hi.y; ++y) {
            const Vec3i at(x, y, 0);
            if (pergolas && pergolas->HasTile(at)) continue;
            const FarmTileData* cell = GetFarmTileAt(x, y).get();
            if (!cell) continue;
            ++withoutPergola;
            overlay->SetTile(at, pergolaTile);
            overlay->SetColor(at, cell->locked || IsTreeCell(*cell) ? kRefused : kAllowed);
        }
    }
    if (GoldCurrency() < withoutPergola * record->cost) {
        for (int x = lo.x; x <= hi.x; ++x) {
            for (int y = lo.y; y <= hi.y; ++y) {
                if (overlay->HasTile(Vec3i(x, y, 0))) overlay->SetColor(Vec3i(x, y, 0), kRefused);
            }
        }
    }
    pergolaPreviewShown_ = true;
}

void Manager::PergolaPlacement(bool primaryUp) {
    engine::Tilemap* overlay = overlayTilemap.Get();
    const BuildingData* record = buildingToPlace;
    if (!overlay || !record) return;
    const engine::Tilemap* pergolas = pergolaTilemap.Get();
    ClearPergolaPreview();
    const Vec3i lo = AreaLow();
    const Vec3i hi = AreaHigh();

    // Column by column; the first locked or tree cell blocks the whole area.
    bool blocked = false;
    long long withoutPergola = 0;
    for (int x = lo.x; x <= hi.x && !blocked; ++x) {
        for (int y = lo.y; y <= hi.y; ++y) {
            const Vec3i at(x, y, 0);
            overlay->SetTile(at, pergolaTile);
            const FarmTileData* cell = GetFarmTileAt(x, y).get();
            if (!cell) continue;
            if (cell->locked || IsTreeCell(*cell)) {
                overlay->SetColor(at, kRefused);
                if (cell->locked) {
                    Popup_CantPlaceOverUnowned();
                } else {
                    Popup_CantPlaceOverTree();
                }
                blocked = true;
                break;
            }
            overlay->SetColor(at, kAllowed);
            if (!(pergolas && pergolas->HasTile(at))) ++withoutPergola;
        }
    }
    pergolaPreviewShown_ = true;
    // Only the cells still without a pergola are paid for.
    bool tooDear = false;
    if (!blocked && GoldCurrency() < withoutPergola * record->cost) {
        tooDear = true;
        for (int x = lo.x; x <= hi.x; ++x) {
            for (int y = lo.y; y <= hi.y; ++y) overlay->SetColor(Vec3i(x, y, 0), kRefused);
        }
        Popup_CantPlaceNoMoney();
    }
    if (!primaryUp) return;

    int placed = 0;
    if (!blocked && !tooDear) {
        for (int x = lo.x; x <= hi.x; ++x) {
            for (int y = lo.y; y <= hi.y; ++y) {
                FarmTileData* cell = GetFarmTileAt(x, y).get();
                // False where a pergola already stands: nothing new, nothing paid.
                if (cell && PlaceBuilding(*cell, record, placable, false)) ++placed;
            }
        }
    }
    ClearPergolaPreview();
    SetGoldCurrency(GoldCurrency() - placed * record->cost);
    ap_waitingForConfirm = false;
}

// ---------------------------------------------------------------- harvest marks

void Manager::Update_HarvestMarks() {
    if (!ap_wasMarked) return;
    if (allPlants.empty()) {
        ap_wasMarked = false;
        return;
    }
    engine::Log::Warning("Run plant mark creator");
    for (const engine::Ref<PlantDataHolder>& ref : allPlants) {
        PlantDataHolder* holder = ref.Get();
        // The mark floats over the crop, not over a weed of the same cell.
        if (!holder || holder->isWeed || !holder->dataRef) continue;
        FarmTileData& cell = *holder->dataRef;
        engine::SceneObject* mark = cell.HarvestMark.Get();
        if (!cell.isMarkedForHarvest) {
            Show(mark, false);
        } else if (mark) {
            Show(mark, true);
        } else {
            const Vec3 at(static_cast<float>(cell.tilePos.x) + 0.5f, static_cast<float>(cell.tilePos.y) + kMarkAbove, 0.0f);
            cell.HarvestMark = engine::Ref<engine::SceneObject>(
                scene().Instantiate(harvestMarkerTemplate, at, engine::Quaternion::identity(), &holder->object()));
        }
    }
    // A failure above leaves the flag set: the marks are tried again next frame.
    ap_wasMarked = false;
}

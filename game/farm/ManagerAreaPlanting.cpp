// Manager: area planting and harvest marking. A drag with the primary button over owned soil
// outlines a rectangle that the confirmation pop-up plants, one seed a cell with a shortening
// delay, buying missing seeds; a drag with the secondary button marks the rectangle's crops for
// harvest and takes its placed seeds back. The same drag serves destruction mode. The mode
// button, its hotkey and the pop-up's buy-seeds check box live here too.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Random.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/farm/AreaOutline.h"
#include "game/farm/BuildingSupport.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/farm/PlantLists.h"
#include "game/interface/AreaPlantRefHolder.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"
#include "game/workers/ItemHeld.h"
#include "game/world/AudioManager.h"

using engine::Vec3;
using engine::Vec3i;

namespace {

constexpr float kLateEnableSeconds = 0.02f;
constexpr const char* kLateEnableCall = "AP_MarkedAreaEnableLate";
const engine::Color kMarkingColour(1.0f, 0.0f, 0.0f, 1.0f);
const engine::Color kPlantingColour(1.0f, 1.0f, 1.0f, 1.0f);
// The seeds' delays: a step of 0.15 s for the first ten, then shortening to 0.04 s by the 90th.
constexpr float kSeedStep = 0.15f;
constexpr int kSeedsAtFullStep = 10;
constexpr float kSeedStepShortening = 0.11f;
constexpr float kSeedsToShortest = 80.0f;
constexpr const char* kAreaKey = "ui.seedplacemode.area";
constexpr const char* kIndividualKey = "ui.seedplacemode.individual";

const Item* HeldSeed(const Manager& m) { return m.plantToPlant ? m.plantToPlant->itemRef : nullptr; }

void LogCorners(Vec3i lo, Vec3i hi) {
    engine::Log::Warning("botLeft: ({0}, {1}, {2}), topRight: ({3}, {4}, {5})", lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
}

bool SecondaryButtonThisFrame() {
    return engine::Input::GetMouseButtonDown(1) || engine::Input::GetMouseButton(1) || engine::Input::GetMouseButtonUp(1);
}

}  // namespace

// ---------------------------------------------------------------- the rectangle

Vec3i Manager::AreaLow() const { return Vec3i(std::min(ap_startPos.x, ap_endPos.x), std::min(ap_startPos.y, ap_endPos.y), 0); }
Vec3i Manager::AreaHigh() const { return Vec3i(std::max(ap_startPos.x, ap_endPos.x), std::max(ap_startPos.y, ap_endPos.y), 0); }

float Manager::AreaSeedDelayStep(int seedNumber) {
    if (seedNumber <= kSeedsAtFullStep) return kSeedStep;
    const float share = std::min(static_cast<float>(seedNumber - kSeedsAtFullStep) / kSeedsToShortest, 1.0f);
    return kSeedStep - kSeedStepShortening * share;
}

void Manager::StartAreaDrag(Vec3i cellPos, bool right) {
    ap_startPos = cellPos;
    ap_endPos = cellPos;
    ap_startedDrag = true;
    ap_waitingForConfirm = false;
    areaDragRight_ = right;
    // A re-press while a rectangle waits must not leave the old outline standing.
    AP_SetMarkedArea();
}

void Manager::ExtendAreaDrag(Vec3i cellPos) {
    if (cellPos == ap_endPos) return;
    buildings::PlayFrom(&AudioManager::areaDragSounds, AudioManager::kAreaDragMove);
    ap_endPos = cellPos;
    AP_SetMarkedArea();
}

void Manager::EndAreaDrag(Vec3i cellPos) {
    ap_endPos = cellPos;
    ap_waitingForConfirm = true;
    ap_startedDrag = false;
}

void Manager::AreaSingleCellRelease() {
    if (destructionMode) {
        AddAllBuildingsInMarkedArea();
    } else if (areaPlant && HeldSeed(*this)) {
        AP_ConfirmPlant();
    }
}

void Manager::AreaPlantingNMarkingHandler(Vec3i cellPos, Vec3 /*target*/, bool mouseDown, bool mouseHeld,
                                          bool mouseUp, bool rightDown, bool rightHeld, bool rightUp) {
    engine::GuardSrc("ERROR in AreaPlantingNMarkingHandler : (source:{0}) {1}", [&] {
        // 1.
        if (!destructionMode && !(areaPlant && HeldSeed(*this))) {
            if (ap_startedDrag && !rightHeld) EndAreaDrag(cellPos);
            return;
        }
        const bool owned = overOwnedLand;
        const bool free = ap_waitingForConfirm || !ap_startedDrag;
        // 2. The secondary button.
        if (rightDown && owned && free) StartAreaDrag(cellPos, true);
        if (rightHeld && owned && ap_startedDrag) ExtendAreaDrag(cellPos);
        if (rightUp && ap_startedDrag) EndAreaDrag(cellPos);
        // 3. The primary button: a drag starts on soil, which keeps the camera still.
        if (mouseDown && owned && (ap_waitingForConfirm || !ap_startedDrag)) {
            const FarmTileData* cell = GetFarmTileAt(cellPos.x, cellPos.y).get();
            if (cell && cell->isDirt) {
                holdingDownSeedPlace = true;
                StartAreaDrag(cellPos, false);
            }
        }
        if (mouseHeld && owned && ap_startedDrag) ExtendAreaDrag(cellPos);
        if (mouseUp && ap_startedDrag) {
            EndAreaDrag(cellPos);
            if (ap_endPos == ap_startPos) AreaSingleCellRelease();
        }
    });
}

void Manager::AP_SetMarkedArea() {
    // 1.
    ap_exitedArea = true;
    const bool right = SecondaryButtonThisFrame();
    if (!placingPergola && !destructionMode && !right && !HeldSeed(*this)) return;
    // 2.
    ap_exitedArea = false;
    engine::LineRenderer* line = ap_markedArea.Get();
    if (!line) return;
    const Vec3i lo = AreaLow();
    const Vec3i hi = AreaHigh();
    DrawAreaOutline(*line, lo.x, lo.y, hi.x, hi.y);
    // 3. Shown a moment later, so it never flashes at its old place.
    if (!line->enabled() && !lateMarkCall) {
        lateMarkCall = true;
        Invoke(kLateEnableCall, kLateEnableSeconds);
    }
    // 4.
    ap_markForHarvest = right;
    line->SetStartColor(right ? kMarkingColour : kPlantingColour);
    line->SetEndColor(right ? kMarkingColour : kPlantingColour);
}

void Manager::AP_MarkedAreaEnableLate() {
    lateMarkCall = false;
    // A rectangle that ended meanwhile (a single click) does not flash up for a frame.
    if (!ap_startedDrag && !ap_waitingForConfirm) return;
    if (engine::LineRenderer* line = ap_markedArea.Get()) line->SetEnabled(true);
}

int Manager::AP_CheckForEmpty() const {
    const Vec3i lo = AreaLow();
    const Vec3i hi = AreaHigh();
    int free = 0;
    for (int x = lo.x; x <= hi.x; ++x) {
        for (int y = lo.y; y <= hi.y; ++y) free += IsPlantable(GetFarmTileAt(x, y).get()) ? 1 : 0;
    }
    return free;
}

// ---------------------------------------------------------------- confirming and denying

void Manager::AP_ConfirmPlant() {
    // 1.
    buildings::PlayFrom(&AudioManager::toy_dingSounds, AudioManager::kApConfirm);
    ap_waitingForConfirm = false;
    const Vec3i lo = AreaLow();
    const Vec3i hi = AreaHigh();
    engine::Log::Warning("Confirm to Plant");
    LogCorners(lo, hi);

    // 2.
    const std::shared_ptr<InventoryItem> stack = plantToPlant;
    const Item* seed = HeldSeed(*this);
    if (!seed) return;
    if (seed->linkedPlant.empty()) {
        engine::Log::Error("AP_ConfirmPlant() : {0} plants nothing", seed->itemName);
        return;
    }
    const int s = stack->amountInStack;
    engine::Log::Warning("amount In Stack at start: {0}", s);
    if (s == 0 && GoldCurrency() < seed->cost) {
        Popup_NotEnoughMoney();
        return;
    }

    // 3. Column by column; running out of seeds and gold ends the scan, and what was scheduled
    // is still counted as in use below (each seed's routine takes its one back).
    const float delta = engine::Time::delta();
    int scheduled = 0;
    float delay = 0.0f;
    bool stopped = false;
    for (int x = lo.x; x <= hi.x && !stopped; ++x) {
        for (int y = lo.y; y <= hi.y; ++y) {
            const std::shared_ptr<FarmTileData>& cell = GetFarmTileAt(x, y);
            if (!IsPlantable(cell.get())) continue;
            if (scheduled >= s - plantToPlant_CurrentInUseAmount) {
                if (!ap_buySeeds) {
                    stopped = true;
                    break;
                }
                if (GoldCurrency() < seed->cost) {
                    Popup_OutOfMoney();
                    stopped = true;
                    break;
                }
                SetGoldCurrency(GoldCurrency() - seed->cost);
                stack->amountInStack += 1;
            }
            delay += AreaSeedDelayStep(scheduled + 1);
            const int pick = engine::Random::Range(0, static_cast<int>(seed->linkedPlant.size()));
            StartRoutine(DelayedSeedCreate(cell, seed->linkedPlant[static_cast<std::size_t>(pick)].get(),
                                           Vec3(x + 0.5f, y + 0.5f, 0.0f), true, delay, stack, delta, false));
            ++scheduled;
        }
    }

    // 4.
    plantToPlant_CurrentInUseAmount += scheduled;
    engine::Log::Warning("amount In Stack at end of area plant: {0}", stack->amountInStack);
    UpdateItemDisplayInInventory(stack);
}

void Manager::AP_DenyPlant() {
    buildings::PlayFrom(&AudioManager::toy_bwompSounds, AudioManager::kApDeny);
    ap_waitingForConfirm = false;
    engine::Log::Warning("Abort Planting");
}

// ---------------------------------------------------------------- harvest marks and taking seeds back

void Manager::AP_MarkPlantsForHarvest() {
    // 1.
    ap_waitingForConfirm = false;
    ap_startedDrag = false;
    const Vec3i lo = AreaLow();
    const Vec3i hi = AreaHigh();
    engine::Log::Warning("Mark For Harvest");
    LogCorners(lo, hi);

    // 2.
    for (int x = lo.x; x <= hi.x; ++x) {
        for (int y = lo.y; y <= hi.y; ++y) {
            const std::shared_ptr<FarmTileData>& record = GetFarmTileAt(x, y);
            if (!record) continue;
            FarmTileData& cell = *record;
            if (IsAPlant(&cell)) {
                cell.isMarkedForHarvest = !cell.isMarkedForHarvest;
                continue;
            }
            engine::SpriteRenderer* seedObject = cell.objectRef.Get();
            if (!seedObject || cell.isPlanted || !cell.cropData) continue;
            // A placed seed goes back into the inventory as its seed: a wildflower's main drop
            // only when that is a seed (the game's wildflower drops its flower first, which would
            // turn a bought seed into a dearer product), else the second drop.
            const PlantData& crop = *cell.cropData;
            const Item* main = crop.output_Main.get();
            const Item* item = crop.pollenType == PollenType::Wildflower && main && main->forPlanting
                                   ? main
                                   : crop.output_Secondary.get();
            if (!item) {
                engine::Log::Error("Missing Seed Object for Plant: {0}", crop.name);
                continue;
            }
            AddItems({ItemHeld{item, {}}}, false, 0);
            if (const PlantDataHolder* holder = seedObject->object().GetComponent<PlantDataHolder>())
                RemoveFromPlantLists(holder, allPlants, tran_allPlants, pos_allPlants, "AP_MarkPlantsForHarvest", "farm");
            engine::Destroy(seedObject->object());
            cell.objectTrans.Reset();
            cell.objectRef.Reset();
            cell.cropData = nullptr;
            cell.producedXTimes = 0;
            cell.regrowthsLeft = 0;
            // A worker on its way to plant it finds the cell free.
            cell.currentlyTargeted = false;
        }
    }

    // 3.
    ap_wasMarked = true;
}

// ---------------------------------------------------------------- the buy-seeds check box

void Manager::AP_SetSeeds() {
    ap_buySeeds = !ap_buySeeds;
    ap_buySeedsAltered = true;
    AP_CheckSeeds();
}

void Manager::AP_CheckSeeds() {
    if (!ap_PopupRef) {
        if (engine::SceneObject* popup = ap_confirmationPopup.Get())
            ap_PopupRef = engine::Ref<AreaPlantRefHolder>(popup->GetComponentInChildren<AreaPlantRefHolder>(true));
    }
    AreaPlantRefHolder* holder = ap_PopupRef.Get();
    engine::Image* box = holder ? holder->purchaseSeedsButtonSprite.Get() : nullptr;
    const engine::SpritePtr& wanted = focusButtonCheckBoxes[ap_buySeeds ? 1 : 0];
    const auto name = [](const engine::SpritePtr& s) { return s ? s->name() : std::string("none"); };
    engine::Log::Warning("Set the popup, sprite should be:{0} & currently is: {1}", name(wanted),
                         box ? name(box->sprite()) : std::string("none"));
    if (box) box->SetSprite(wanted);
    engine::Log::Warning("Purchase Seed Display {0}", ap_buySeeds ? "Active" : "In-Active");
}

// ---------------------------------------------------------------- the mode button

void Manager::AreaPlantButton() {
    AreaPlantButton_Internal();
    AreaPlantButtonClickPopupStuff();
}

void Manager::AreaPlantButton_Internal() {
    const bool wasOn = areaPlant;
    areaPlant = !areaPlant;
    if (wasOn) {
        // A running primary drag goes with the mode: nothing is left waiting under its outline.
        if (ap_startedDrag && !areaDragRight_ && !destructionMode) ap_startedDrag = false;
        AP_DenyPlant();
    }
    AreaPlantCheckSprite();
}

void Manager::AreaPlantCheckSprite() {
    if (engine::Button* button = ap_areaPlantButton.Get()) {
        if (Translator* translator = button->object().GetComponent<Translator>()) {
            translator->storeBaseKey = areaPlant ? kAreaKey : kIndividualKey;
            translator->GetReference();
            translator->ReloadKey();
        }
    }
    if (engine::Image* icon = ap_areaPlantIcon.Get()) icon->SetSprite(ap_ButtonSprites[areaPlant ? 1 : 0]);
}

void Manager::AreaPlantButtonClickPopupStuff() {
    const ButtonHover* hover = ap_butHover.Get();
    const engine::Button* button = ap_areaPlantButton.Get();
    if (!hover || !button) return;
    dp_currentDescription = hover->hoverText;
    dp_descriptionPopupActive = true;
    dp_InWorldPos = button->transform().position();
    dp_set = false;
}

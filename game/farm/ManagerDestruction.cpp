// Manager: destruction mode and the destruction list: the mode and its layer toggles, listing a
// marked area, destroying and dropping rows with their refunds, the list's layout, the four
// removals, and the path-finder rescan every change of the walkable layout asks for.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/pathfinding/PathFinder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/BuildingSupport.h"
#include "game/farm/Manager.h"
#include "game/farm/PlantDataHolder.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Translator.h"
#include "game/production/Beehive.h"
#include "game/production/CompostHeap.h"
#include "game/production/RecipeMachine.h"
#include "game/production/Sprinkler.h"
#include "game/shared/BuildingData.h"
#include "game/workers/PersonCreator.h"
#include "game/world/PondDetailManager.h"

using buildings::CellOf;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Compared with BuildingData::buildingName wherever a market needs special care, so it has to
// match that data exactly. If it did not, no building would count as a market and the last one
// could be listed and destroyed.
constexpr std::string_view kMarketName = "Storage";
// Title of a farm row whose layer has no BuildingData record. Rows on the other layers keep their
// own titleKey, even an empty one.
constexpr const char* kGroundFallbackTitle = "building.bagofdirt.title";
// The list's layout: row spacing and offset, rows shown before it scrolls, the panel's widths
// and heights, the layer panel's two places, and where the content sits.
constexpr float kRowSpacing = 55.0f;
// Subtracted from each row's y, so row 0 sits at -2.82 and row 2 at 2 * 55 - 2.82 = 107.18.
constexpr float kRowOffset = 2.820023f;
constexpr int kRowsShown = 7;
constexpr float kPanelWidth = 430.0f;
constexpr float kPanelWidthScrolling = 460.0f;
// This height already includes the first row, and each further shown row adds kRowSpacing: one row
// gives 181, three give 181 + 2 * 55 = 291, and seven or more stop at 181 + 6 * 55 = 511.
constexpr float kPanelBaseHeight = 181.0f;
constexpr float kPanelEmptyHeight = 114.0f;
constexpr float kLayerPanelEmptyHeight = 211.65f;
constexpr float kLayerPanelEmptyY = 257.55f;
constexpr float kLayerPanelHeight = 235.0f;
constexpr float kLayerPanelY = 380.0f;
constexpr float kContentX = 207.0f;
constexpr float kContentY = 33.0f;
// The rescan waits a step, and covers the 2 x 2 box around the position.
constexpr float kRescanDelay = 0.02f;
constexpr float kRescanBox = 2.0f;

void SetActive(const Ref<SceneObject>& ob, bool active) {
    if (SceneObject* o = ob.Get()) o->SetActive(active);
}

// Counts entries that still point at an object, not the size of the list, so a dead entry cannot
// make the last market look like one of two.
int LiveMarkets(const std::vector<Ref<SceneObject>>& markets) {
    return static_cast<int>(std::count_if(markets.begin(), markets.end(), [](const Ref<SceneObject>& m) { return m != nullptr; }));
}

const BuildingData* RecordOf(const std::shared_ptr<Manager::BuildingRefInTile>& layer) {
    return layer ? layer->data : nullptr;
}

// Returns a reference so that the caller can write the flag. Any layer other than farm and floor,
// empty included, lands on checkedBuilding.
bool& CheckedFlag(Manager::FarmTileData& cell, Manager::LayerToDestroy layer) {
    switch (layer) {
        case Manager::LayerToDestroy::farm: return cell.checkedFarm;
        case Manager::LayerToDestroy::floor: return cell.checkedFloor;
        default: return cell.checkedBuilding;
    }
}

// The list has no mask: rows (and their stripes) outside the panel's seven places are hidden.
void ShowRowsInView(Manager& m) {
    // The test uses the row's place plus the content's scroll, so it must run again after either
    // one changes. Sorting and scrolling both end with it.
    const engine::RectTransform* content = m.destructionListScrollableUI.Get();
    if (!content) return;
    // The upper limit is 33 + 6 * 55 = 363. Unscrolled, row 6 stands at 33 + 330 - 2.82 = 360.18
    // and shows, while row 7 at 415.18 is hidden. With the content 55 lower, row 0 drops to -24.82
    // and hides, and row 7 takes the place at 360.18.
    const float top = kContentY + static_cast<float>(kRowsShown - 1) * kRowSpacing;
    const auto inView = [&](const engine::Transform& t) {
        const float y = content->anchoredPosition().y + t.localPosition().y;
        return y >= 0.0f && y <= top;
    };
    for (const auto& row : m.destructionList) {
        if (engine::RectTransform* rect = row->slotRef.Get()) rect->object().SetActive(inView(*rect));
    }
    for (const Ref<SceneObject>& stripe : m.destructionBacksList) {
        if (SceneObject* s = stripe.Get()) s->SetActive(inView(s->transform()));
    }
}

// Child i of child j of ... of the object, or nullptr when the layout lacks it.
SceneObject* ChildAt(SceneObject* ob, std::initializer_list<int> path) {
    for (int i : path) {
        if (!ob || i >= ob->childCount()) return nullptr;
        ob = &ob->GetChild(i);
    }
    return ob;
}

}  // namespace

// ---------------------------------------------------------------- the mode

void Manager::DestructionModeButton() {
    // Leaving build mode drops a lifted building back where it stood.
    if (buildMode) {
        buildMode = false;
        if (buildMove_IsMoving) ResetBuildingMove();
    }
    // The button works both ways. CheckDestructionMode runs for either direction, while everything
    // after the early return below belongs to switching on only.
    destructionMode = !destructionMode;
    DisableAxeNSickle();
    CheckDestructionMode();
    if (!destructionMode) return;
    if (!tutorial_buildDestructionDone) Enable_Tutorial_BuildDestruction(true);
    buildingToPlace = nullptr;
    if (!sorting) {
        SortingVisible();
        // Remembers that this mode, not the player, switched sorting on. ResetDestructionMode
        // switches it off again only when this is set, so sorting that was already on before stays
        // on.
        destructionEnabledSorting = true;
    }
}

// Brings the UI in line with destructionMode and does not change the mode itself, so the flag has
// to be set before the call.
void Manager::CheckDestructionMode() {
    SceneObject* header = shadowBehindDestructNName ? &shadowBehindDestructNName->object() : nullptr;
    SceneObject* farmName = farmNameUIMenu ? &farmNameUIMenu->object() : nullptr;
    if (destructionMode) {
        if (header) header->SetActive(true);
        if (farmName) farmName->SetActive(false);
    } else {
        if (farmName) farmName->SetActive(true);
        if (header) header->SetActive(false);
        // Leaving the mode only forgets the rows: their checked flags are cleared and their
        // objects destroyed, but no building is removed and no gold is paid.
        if (!destructionList.empty()) ClearDestructionList();
    }
    if (destructionListUI) destructionListUI->object().SetActive(destructionMode);
    if (mm_FullGroupToMove) mm_FullGroupToMove->object().SetActive(!destructionMode);
}

void Manager::ResetDestructionMode() {
    UnSelectDestructionObj();
    if (!destructionEnabledSorting) return;
    destructionEnabledSorting = false;
    // The sorting test matters because sorting may have been switched off in the meantime. Calling
    // SortingVisible then would not be undoing this mode's change.
    if (sorting) SortingVisible();
}

void Manager::UnSelectDestructionObj() {
    SetActive(destructionSelectUI, false);
    selectedBuilding.Reset();
    selectedTile.reset();
}

// Flips one layer: 0 is farm, 1 is floor and 2 is building, the same indices
// AddBuildingToDestructionList tests. A number outside that range is logged and changes nothing.
void Manager::SetDestructionLayerCheck(int checkNum) {
    if (checkNum < 0 || checkNum > 2) {
        engine::Log::Error("Destruction Layer Button not set within a value of 0-2");
        return;
    }
    destructionLayers[static_cast<std::size_t>(checkNum)] = !destructionLayers[static_cast<std::size_t>(checkNum)];
    CheckDestructionLayers();
}

void Manager::CheckDestructionLayers() {
    // The shorter of the two lists sets the count, so a missing button or a surplus one never
    // leads to an index past the end.
    const std::size_t n = std::min(destructionLayerButtons.size(), destructionLayers.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Sprite 1 is the checked box and sprite 0 the unchecked one.
        if (engine::Image* toggle = destructionLayerButtons[i].Get())
            toggle->SetSprite(focusButtonCheckBoxes[destructionLayers[i] ? 1 : 0]);
    }
}

// ---------------------------------------------------------------- listing

void Manager::AddAllBuildingsInMarkedArea() {
    ap_waitingForConfirm = false;
    ap_startedDrag = false;
    // A drag can run in any direction, so the corners are put in order first. A start of (8, 2)
    // and an end of (5, 6) give lo (5, 2) and hi (8, 6); both ends are included, which makes 4 * 5
    // = 20 cells.
    const engine::Vec3i lo(std::min(ap_startPos.x, ap_endPos.x), std::min(ap_startPos.y, ap_endPos.y), 0);
    const engine::Vec3i hi(std::max(ap_startPos.x, ap_endPos.x), std::max(ap_startPos.y, ap_endPos.y), 0);
    engine::Log::Warning("Add To Destruction");
    engine::Log::Warning("botLeft: ({0}, {1}, 0), topRight: ({2}, {3}, 0)", lo.x, lo.y, hi.x, hi.y);

    if (std::none_of(destructionLayers.begin(), destructionLayers.end(), [](bool on) { return on; })) {
        Popup_NoLayersSelected();
        ap_wasMarked = true;
        return;
    }
    int listed = 0;
    for (int x = lo.x; x <= hi.x; ++x) {
        for (int y = lo.y; y <= hi.y; ++y) {
            const std::shared_ptr<FarmTileData>& cell = GetFarmTileAt(x, y);
            // A planted cell is passed over for all three layers, not just for its farm layer.
            if (!cell || cell->isPlanted) continue;
            // checkedAmount is the row's index into destructionLayers. The range test keeps a row
            // made for the empty layer from indexing outside the array.
            const bool rowOnAllowedLayer = std::any_of(destructionList.begin(), destructionList.end(), [&](const auto& row) {
                return row->data == cell && row->checkedAmount >= 0 && row->checkedAmount < 3 &&
                       destructionLayers[static_cast<std::size_t>(row->checkedAmount)];
            });
            if (rowOnAllowedLayer) continue;
            // sortNow is false, so the layout and any popup wait until the whole area has been
            // walked, instead of running once per cell. Only layers that have data and are not yet
            // flagged are offered, which keeps the same layer from getting two rows.
            if (AddBuildingToDestructionList(cell, false, cell->farmData && !cell->checkedFarm,
                                             cell->floorData && !cell->checkedFloor,
                                             cell->buildingData && !cell->checkedBuilding))
                ++listed;
        }
    }
    ap_wasMarked = true;
    // listed counts cells that gained at least one row, so a cell with a floor and a building
    // counts once.
    if (listed > 0) {
        SortDestructionList();
    } else {
        Popup_NoBuildingsInSelectedArea();
    }
}

// One cell can yield up to three rows, one for each layer that is asked for, enabled and filled.
// Returns true when at least one row was made. With sortNow false the caller must call
// SortDestructionList itself, or the new rows keep their template position and the total stays
// old.
bool Manager::AddBuildingToDestructionList(const std::shared_ptr<FarmTileData>& data, bool sortNow, bool checkFarm,
                                           bool checkFloor, bool checkBuilding) {
    FarmTileData& cell = engine::Deref(data.get(), "the cell record");
    if (std::none_of(destructionLayers.begin(), destructionLayers.end(), [](bool on) { return on; })) {
        if (sortNow) Popup_NoLayersSelected();
        return false;
    }
    bool added = false;
    if (checkFarm && destructionLayers[0]) {
        if (cell.farmData && !cell.isPlanted) {
            AddBuildingToDestruction_Internal(cell.farmData.get(), data, LayerToDestroy::farm);
            added = true;
        }
        cell.checkedFarm = true;
    }
    if (checkFloor && destructionLayers[1]) {
        if (cell.floorData) {
            AddBuildingToDestruction_Internal(cell.floorData.get(), data, LayerToDestroy::floor);
            added = true;
        }
        cell.checkedFloor = true;
    }
    if (checkBuilding && destructionLayers[2] && cell.buildingData) {
        const BuildingData* record = cell.buildingData->data;
        // Dead entries do not count here. The same rule is tested again when a row is destroyed,
        // because the number of markets can fall between listing and destroying.
        const bool lastMarket = record && record->buildingName == kMarketName && LiveMarkets(markets) <= 1;
        // The last market is not listed; nor is it marked as listed, so it can be once a second exists.
        if (!lastMarket) {
            AddBuildingToDestruction_Internal(cell.buildingData.get(), data, LayerToDestroy::building);
            cell.checkedBuilding = true;
            added = true;
        }
    }
    if (added) {
        if (sortNow) SortDestructionList();
        return true;
    }
    engine::Log::Warning("Build Ref In Tile Data is Null");
    if (sortNow) Popup_NoBuildingsInSelectedArea();
    return false;
}

void Manager::AddBuildingToDestruction_Internal(const BuildingRefInTile* buildRefToUse,
                                                const std::shared_ptr<FarmTileData>& data,
                                                LayerToDestroy layerOfDestruction) {
    const FarmTileData& cell = engine::Deref(data.get(), "the cell record");
    SceneObject* content = destructionListScrollableUI ? &destructionListScrollableUI->object() : nullptr;
    // 1.
    SceneObject& rowOb = scene().Instantiate(destructionListTemplate, content);
    auto row = std::make_shared<DestructionListItem>();
    row->slotRef = Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&rowOb.transform()));
    row->data = data;
    row->layerOfTarget = layerOfDestruction;
    // Turns the layer into its destructionLayers index, which AddAllBuildingsInMarkedArea uses to
    // find out whether a cell already has a row on an enabled layer.
    row->checkedAmount = static_cast<int>(layerOfDestruction) - 1;
    destructionList.push_back(row);
    // 2.
    if (destructionList.size() % 2 == 0) {
        SceneObject& stripe = scene().Instantiate(destructionListBackgroundTemplate, content);
        destructionBacksList.emplace_back(stripe);
        stripe.SetActive(true);
    }
    // 3.
    const BuildingData* record = buildRefToUse ? buildRefToUse->data : nullptr;
    // This amount feeds only the total shown in the panel. The gold itself is paid by the removal
    // method from the record it is given.
    row->refundAmount = record ? record->cost : 0;
    // 4.
    std::string title = buildRefToUse ? buildRefToUse->titleKey : std::string();
    if (layerOfDestruction == LayerToDestroy::farm && !record) title = kGroundFallbackTitle;
    if (SceneObject* titleOb = ChildAt(&rowOb, {0, 0, 0})) {
        if (auto* translator = titleOb->GetComponent<Translator>()) {
            translator->storeBaseKey = title;
            // The key has to be stored first, since the reload is what puts the new title on the
            // label.
            translator->ReloadKey();
        }
    }
    // 5.
    const Ref<Manager> self(this);
    if (SceneObject* destroyOb = ChildAt(&rowOb, {1})) {
        if (auto* button = destroyOb->GetComponent<engine::Button>()) {
            // Whatever listeners the instantiated button came with are dropped, so a click runs
            // just the one added here.
            button->onClick.RemoveAllListeners();
            // The row is held weakly, so its own button does not keep it alive once it has left
            // the list. The lock also gives the call a shared pointer of its own, which stays
            // valid while the list entry is being erased. The Manager goes through a Ref for the
            // same reason: a click after it is gone does nothing.
            button->onClick.AddListener([self, data, weak = std::weak_ptr<DestructionListItem>(row), layerOfDestruction] {
                Manager* m = self.Get();
                std::shared_ptr<DestructionListItem> r = weak.lock();
                if (m && r) m->DestroyBuildingInDestructionList(data, r, layerOfDestruction, true, false);
            });
        }
    }
    if (SceneObject* removeOb = ChildAt(&rowOb, {2})) {
        if (auto* button = removeOb->GetComponent<engine::Button>()) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([self, weak = std::weak_ptr<DestructionListItem>(row)] {
                Manager* m = self.Get();
                std::shared_ptr<DestructionListItem> r = weak.lock();
                // Only drops the row: the building stays and nothing is refunded.
                if (m && r) m->RemoveBuildingFromDestructionList(r, true, false);
            });
        }
    }
    // 6.
    if (auto* hover = rowOb.GetComponent<ButtonHover>()) {
        hover->cameraWorldPosOfHover = buildings::CellCentre(cell);
        hover->destroyHover_buildingName = buildRefToUse ? buildRefToUse->titleKey : std::string();
    }
    // Activated last, once the title, buttons and hover data are filled in. The next sort may hide
    // the row again if it falls outside the seven places.
    rowOb.SetActive(true);
}

// ---------------------------------------------------------------- destroying and dropping rows

void Manager::DestroyBuildingInDestructionList(const std::shared_ptr<FarmTileData>& data,
                                               const std::shared_ptr<DestructionListItem>& destruct,
                                               LayerToDestroy layerOfDestruction, bool clicked, bool avoidRemove) {
    FarmTileData& cell = engine::Deref(data.get(), "the cell record");
    const auto deny = [] { buildings::PlayFrom(&AudioManager::denySounds, AudioManager::kDeny); };
    // What is removed and refunded is the cell's own record of the layer, whether it is on sale or not.
    switch (layerOfDestruction) {
        case LayerToDestroy::building:
            // A building is either an object in the scene or a tile on buildingTilemap. The object
            // is tried first, and the tile only counts when the cell has no live buildRef.
            if (engine::Transform* building = cell.buildRef.Get()) {
                const BuildingRef* ref = building->object().GetComponent<BuildingRef>();
                // The object's own record wins over the cell's, so the refund follows the building
                // that actually stands there.
                const BuildingData* record = ref && ref->dataRef ? ref->dataRef : RecordOf(cell.buildingData);
                const bool market = record && record->buildingName == kMarketName;
                // With two markets both listed, destroying all takes the first, since 2 < 2 is
                // false, and erases it from markets. The second then finds only one left and is
                // refused, so one market always remains.
                if (market && LiveMarkets(markets) < 2) {
                    Popup_CantDestroyThisBuilding();
                    deny();
                } else {
                    if (market) std::erase(markets, Ref<SceneObject>(building->object()));
                    RemoveBuildingObj(cell, record, nullptr, true);
                }
            } else if (buildingTilemap->HasTile(CellOf(cell))) {
                if (const BuildingData* record = RecordOf(cell.buildingData)) RemoveTileBuilding(cell, record, true);
            }
            break;
        case LayerToDestroy::floor:
            if (flooringTilemap->HasTile(CellOf(cell))) {
                if (const BuildingData* record = RecordOf(cell.floorData)) RemoveFloorBuilding(cell, record, true);
            }
            break;
        case LayerToDestroy::farm:
            // Tested again at this point because a crop may have been planted after the row was
            // listed.
            if (cell.cropData) {
                Popup_CantDestroyBecausePlant();
                deny();
            } else if (const BuildingData* record = RecordOf(cell.farmData)) {
                RemoveFarmTile(cell, record, true);
            }
            break;
        case LayerToDestroy::empty: break;
    }
    // Runs after a refusal too. The row goes away and its flag is cleared, so the cell can be
    // listed again later.
    RemoveBuildingFromDestructionList(destruct, clicked, avoidRemove);
}

// destructRef must not be a reference into destructionList itself, because step 1 erases from that
// list and the later steps still read the row. The callers here pass a locked copy or an entry of
// a copied vector.
void Manager::RemoveBuildingFromDestructionList(const std::shared_ptr<DestructionListItem>& destructRef, bool clicked,
                                                bool avoidRemove) {
    if (!destructRef) return;
    // 1.
    if (!avoidRemove) {
        std::erase(destructionList, destructRef);
        // Restores one stripe per two rows. Going from 2 rows to 1 leaves 1 * 2 > 1, so the last
        // stripe goes; going from 3 to 2 leaves 1 * 2 > 2 false, so it stays. Which stripe goes
        // does not matter, as sorting places them anew.
        if (destructionBacksList.size() * 2 > destructionList.size()) {
            if (SceneObject* stripe = destructionBacksList.back().Get()) scene().Destroy(*stripe);
            destructionBacksList.pop_back();
        }
    }
    // 2.
    if (engine::RectTransform* row = destructRef->slotRef.Get()) scene().Destroy(row->object());
    // Without this the layer would still count as listed, and a later drag over the cell would
    // skip it.
    if (destructRef->data) CheckedFlag(*destructRef->data, destructRef->layerOfTarget) = false;
    // 3.
    if (clicked) {
        // Sorting comes first because it works out maxDestructionScrollHeight, which the scrolling
        // then uses to place the content.
        SortDestructionList();
        ScrollDestructionList(destructionListScrollbar ? destructionListScrollbar->value() : 0.0f);
    }
}

void Manager::DestroyAllBuildingsInDestructionList() {
    // Works on a copy that also keeps every row alive through the loop. With avoidRemove true the
    // list and stripes stay as they are until they are emptied together below, and with clicked
    // false the layout runs once at the end rather than once per row.
    const std::vector<std::shared_ptr<DestructionListItem>> rows = destructionList;
    for (const std::shared_ptr<DestructionListItem>& row : rows)
        DestroyBuildingInDestructionList(row->data, row, row->layerOfTarget, false, true);
    destructionList.clear();
    for (const Ref<SceneObject>& stripe : destructionBacksList) {
        if (SceneObject* s = stripe.Get()) scene().Destroy(*s);
    }
    destructionBacksList.clear();
    SortDestructionList();
    ScrollDestructionList(destructionListScrollbar ? destructionListScrollbar->value() : 0.0f);
}

// Empties the list without touching the farm. Unlike DestroyAllBuildingsInDestructionList it goes
// straight to the row removal, so only the rows' objects and checked flags are affected.
void Manager::ClearDestructionList() {
    const std::vector<std::shared_ptr<DestructionListItem>> rows = destructionList;
    for (const std::shared_ptr<DestructionListItem>& row : rows) RemoveBuildingFromDestructionList(row, false, true);
    for (const Ref<SceneObject>& stripe : destructionBacksList) {
        if (SceneObject* s = stripe.Get()) scene().Destroy(*s);
    }
    destructionBacksList.clear();
    destructionList.clear();
    SortDestructionList();
}

// ---------------------------------------------------------------- layout

void Manager::SortDestructionList() {
    // 1.
    int refund = 0;
    for (std::size_t a = 0; a < destructionList.size(); ++a) {
        const DestructionListItem& row = *destructionList[a];
        refund += row.refundAmount;
        const Vec3 at(0.0f, static_cast<float>(a) * kRowSpacing - kRowOffset, 0.0f);
        if (engine::RectTransform* rect = row.slotRef.Get()) rect->SetLocalPosition(at);
        // Stripe a / 2 belongs to odd row a: stripe 0 lies at row 1, stripe 1 at row 3.
        if (a % 2 == 1 && a / 2 < destructionBacksList.size()) {
            if (SceneObject* stripe = destructionBacksList[a / 2].Get()) {
                stripe->transform().SetLocalPosition(at);
                stripe->SetAsFirstSibling();
            }
        }
    }
    // 2.
    SceneObject* panel = destructionListUI ? &destructionListUI->object() : nullptr;
    const std::string total = std::to_string(refund) + " <sprite=0>";
    // Two labels next to each other in the panel carry the same total, so both are written.
    for (int child : {1, 2}) {
        if (SceneObject* text = ChildAt(panel, {1, 0, child})) {
            if (auto* label = text->GetComponent<engine::RichText>()) label->SetText(total);
        }
    }
    // 3.
    const int n = static_cast<int>(destructionList.size());
    // Rows beyond the seven places decide how far the list scrolls. Ten rows leave 3 hidden, which
    // gives a scroll height of 3 * 55 = 165 and 4 scrollbar steps; seven or fewer give 0 and a
    // single step.
    const int hidden = std::max(0, n - kRowsShown);
    maxDestructionScrollHeight = static_cast<float>(hidden) * kRowSpacing;
    const int steps = hidden + 1;
    engine::Scrollbar* scrollbar = destructionListScrollbar.Get();
    // Read before the next line overwrites it, since step 4 needs the ratio between the old and
    // new step counts.
    const int previousSteps = scrollbar ? scrollbar->numberOfSteps() : steps;
    if (scrollbar) scrollbar->SetNumberOfSteps(steps);
    hov_destructScrollbar.maxHeight = maxDestructionScrollHeight;
    hov_destructScrollbar.amountOfSteps = static_cast<float>(steps);
    SetActive(destructionListScrollbarOb, n - 1 > kRowsShown - 1);
    if (engine::RectTransform* ui = destructionListUI.Get()) {
        // The wider panel appears together with the scrollbar, from eight rows on.
        ui->SetSizeDelta(Vec2(n - 1 >= kRowsShown ? kPanelWidthScrolling : kPanelWidth,
                              kPanelBaseHeight + kRowSpacing * static_cast<float>(std::min(n - 1, kRowsShown - 1))));
    }
    // 4.
    if (scrollbar && destructionListScrollableUI) {
        const float y = destructionListScrollableUI->anchoredPosition().y;
        const float ratio = steps > 0 ? static_cast<float>(previousSteps) / static_cast<float>(steps) : 1.0f;
        scrollbar->SetValueWithoutNotify(ratio * ((y - kContentY) / (-kContentY - maxDestructionScrollHeight)));
    }
    // 5.
    DestructionListCheck();
    ShowRowsInView(*this);
}

// Switches between the empty and the filled look. Only heights and the layer panel's y are
// changed; the widths and x positions are read back and kept.
void Manager::DestructionListCheck() {
    const bool empty = destructionList.empty();
    SetActive(destructionListRefundSection, !empty);
    SetActive(destructionListDestroyAllButton, !empty);
    SetActive(destructionListNoSelectText, empty);
    engine::RectTransform* ui = destructionListUI.Get();
    engine::RectTransform* layers = destructionListLayerSelect.Get();
    if (empty) {
        if (ui) ui->SetSizeDelta(Vec2(ui->sizeDelta().x, kPanelEmptyHeight));
        if (layers) {
            layers->SetSizeDelta(Vec2(layers->sizeDelta().x, kLayerPanelEmptyHeight));
            layers->SetAnchoredPosition(Vec2(layers->anchoredPosition().x, kLayerPanelEmptyY));
        }
        if (engine::Scrollbar* scrollbar = destructionListScrollbar.Get()) scrollbar->SetValueWithoutNotify(0.0f);
        return;
    }
    if (ui) ui->SetSizeDelta(Vec2(ui->sizeDelta().x, std::max(ui->sizeDelta().y, kPanelBaseHeight)));
    if (layers) {
        layers->SetSizeDelta(Vec2(layers->sizeDelta().x, kLayerPanelHeight));
        layers->SetAnchoredPosition(Vec2(layers->anchoredPosition().x, kLayerPanelY));
    }
}

// Takes 0 for the first rows and 1 for the last; values outside are clamped. Ten rows at scroll 1
// put the content at 33 - 165 = -132, so row 3 stands at 30.18 and row 9 at 360.18, the lowest and
// highest visible places.
void Manager::ScrollDestructionList(float scroll) {
    engine::RectTransform* content = destructionListScrollableUI.Get();
    if (!content) return;
    // At exactly seven rows the scroll height is 0, so both branches give the same y.
    const bool scrolls = static_cast<int>(destructionList.size()) >= kRowsShown;
    const float y = scrolls ? kContentY - engine::Mathf::Clamp01(scroll) * maxDestructionScrollHeight : kContentY;
    content->SetAnchoredPosition(Vec2(kContentX, y));
    ShowRowsInView(*this);
}

// ---------------------------------------------------------------- removals

namespace {

// isDetailed belongs to the floor and building layers: it stays while either still has a tile.
bool StillDetailed(const Manager& m, engine::Vec3i cell) {
    return (m.flooringTilemap && m.flooringTilemap->HasTile(cell)) || (m.buildingTilemap && m.buildingTilemap->HasTile(cell));
}

}  // namespace

// Returns the cell to bare ground: water, fertilizer and weed go along with the farm layer, and
// the record's full cost is paid back. A null build pays nothing, but the cell is cleared all the
// same.
void Manager::RemoveFarmTile(FarmTileData& data, const BuildingData* build, bool scan) {
    if (build) SetGoldCurrency(GoldCurrency() + build->cost);
    const engine::Vec3i cell = CellOf(data);
    // 1. Water leaves the pond, the water list and the shore.
    if (data.isWaterTile) {
        waterTilemap->SetTile(cell, nullptr);
        if (PondDetailManager* ponds = PondDetailManager::Instance()) ponds->RemovePondTile(cell);
        data.isWaterTile = false;
        // The list holds shared pointers while only a reference is at hand here, so the entry is
        // found by address.
        std::erase_if(waterTiles, [&data](const std::shared_ptr<FarmTileData>& w) { return w.get() == &data; });
        // Comes after the tile, the pond and the list have let go of the cell, so the shoreline is
        // worked out without it.
        CheckForShorelineTiles();
    }
    // 2.
    if (fertilizerTilemap->HasTile(cell)) {
        data.fertilizerData.reset();
        data.isFertilized = false;
        data.fertilizerUseCount = 0;
        fertilizerTilemap->SetTile(cell, nullptr);
    }
    // 3.
    farmTilemap->SetTile(cell, farm_Empty);
    if (!StillDetailed(*this, cell)) data.isDetailed = false;
    data.waterAmount = 0;
    data.waterEvaporationTime = 0.0f;
    // 4. The weed leaves all three plant lists at its index.
    if (engine::SpriteRenderer* weed = data.weedObjectRef.Get()) {
        SceneObject& weedOb = weed->object();
        const PlantDataHolder* holder = weedOb.GetComponent<PlantDataHolder>();
        const auto it = std::find_if(allPlants.begin(), allPlants.end(),
                                     [holder](const Ref<PlantDataHolder>& p) { return holder && p == holder; });
        if (it != allPlants.end()) {
            // The index is taken before the erase, which invalidates the iterator. The three lists
            // run in parallel, so a weed at index 2 must leave index 2 in each of them, or every
            // later plant would be paired with another's transform and position.
            const auto index = it - allPlants.begin();
            allPlants.erase(it);
            if (index < static_cast<std::ptrdiff_t>(tran_allPlants.size())) tran_allPlants.erase(tran_allPlants.begin() + index);
            if (index < static_cast<std::ptrdiff_t>(pos_allPlants.size())) pos_allPlants.erase(pos_allPlants.begin() + index);
        }
        scene().Destroy(weedOb);
    }
    data.weedObjectRef.Reset();
    // 5.
    data.weedData = nullptr;
    data.farmData.reset();
    data.weedGrowth = 0.0f;
    data.isWatered = false;
    data.isWeed = false;
    data.isDirt = false;
    farmAreaStale = true;
    data.isPlanted = false;
    data.currentlyTargeted = false;
    data.checkedFarm = false;
    if (scan) ReScan(Vec3(cell));
}

void Manager::RemoveFloorBuilding(FarmTileData& data, const BuildingData* build, bool scan) {
    if (build) SetGoldCurrency(GoldCurrency() + build->cost);
    const engine::Vec3i cell = CellOf(data);
    flooringTilemap->SetTile(cell, nullptr);
    if (!StillDetailed(*this, cell)) data.isDetailed = false;
    data.floorData.reset();
    data.checkedFloor = false;
    // The selection is dropped and its position moved outside the map, so it no longer names the
    // cell that was just cleared.
    selectedTile.reset();
    selectedTilePos = engine::Vec3i(outsideTheMapBase.x, outsideTheMapBase.y, 0);
    if (scan) ReScan(Vec3(cell));
}

// For buildings that are only a tile. Those with a scene object go through RemoveBuildingObj,
// which also deals with their contents.
void Manager::RemoveTileBuilding(FarmTileData& data, const BuildingData* build, bool scan) {
    if (build) SetGoldCurrency(GoldCurrency() + build->cost);
    const engine::Vec3i cell = CellOf(data);
    buildingTilemap->SetTile(cell, nullptr);
    data.isOccupied = false;
    if (!StillDetailed(*this, cell)) data.isDetailed = false;
    data.buildingData.reset();
    selectedTile.reset();
    selectedTilePos = engine::Vec3i(outsideTheMapBase.x, outsideTheMapBase.y, 0);
    SetActive(destructionSelectUI, false);
    if (scan) ReScan(Vec3(cell));
}

// Removes the object given by reff or, when that is null, the one the cell refers to. The cell's
// building fields are cleared and the cost is refunded even if there is no object.
void Manager::RemoveBuildingObj(FarmTileData& data, const BuildingData* build, BuildingRef* reff, bool scan) {
    if (build) SetGoldCurrency(GoldCurrency() + build->cost);
    // 1.
    data.isOccupied = false;
    // 2.
    SceneObject* ob = reff ? &reff->object() : (data.buildRef ? &data.buildRef->object() : nullptr);
    if (ob) {
        // The contents are handed out while the object still exists, because each of these
        // components lives on it. A building normally matches only some of the checks, and the
        // rest are passed over.
        if (auto* creator = ob->GetComponent<PersonCreator>()) creator->EjectAllMaterials();
        if (auto* hive = ob->GetComponent<Beehive>()) {
            hive->DestroyAllBees();
            engine::Log::Warning("Update_DestructionHandler() : Bees all destroyed");
        }
        if (auto* heap = ob->GetComponent<CompostHeap>()) heap->EjectMaterials();
        // A pot or keg gives back its finished unit, else the ingredient it was working.
        if (auto* machine = ob->GetComponent<RecipeMachine>()) machine->EjectContents();
        // The cells it watered are left for the workers again.
        if (auto* sprinkler = ob->GetComponent<Sprinkler>()) {
            for (const engine::Vec2i p : sprinkler->indexPos) {
                // The sprinkler's cells are looked up one by one, and positions without a farm
                // tile are skipped.
                if (const std::shared_ptr<FarmTileData>& wet = GetFarmTileAt(p.x, p.y)) wet->isSprinkled = false;
            }
        }
        // 3. A removed market leaves the markets too, so no list keeps a dead entry.
        const Ref<SceneObject> gone(*ob);
        std::erase(allBuildings, gone);
        std::erase(markets, gone);
        scene().Destroy(*ob);
    }
    data.buildRef.Reset();
    data.buildingData.reset();
    data.checkedBuilding = false;
    // The rescan comes last, after the building's object and cell data have been dealt with.
    if (scan) ReScan(Vec3(CellOf(data)));
}

// Asks the path finder to update only the small area around the position, not the whole map: for
// (5, 5) that is x and y from 4 to 6. Without a path finder, or while one is already scanning, it
// returns without asking.
void Manager::ReScan(Vec3 mousePos) {
    engine::PathFinder* finder = aStarController.Get();
    if (!finder || finder->IsScanning()) return;
    finder->UpdateGraphs(engine::Bounds(mousePos, Vec3(kRescanBox, kRescanBox, 0.0f)), kRescanDelay);
}

// ---------------------------------------------------------------- refusals

void Manager::Popup_NoLayersSelected() { buildings::Popup(scene(), "error.nolayers"); }
void Manager::Popup_NoBuildingsInSelectedArea() { buildings::Popup(scene(), "error.nobuildingsinlayer"); }
void Manager::Popup_CantDestroyBecausePlant() { buildings::Popup(scene(), "error.hasplantblockdestroy"); }
void Manager::Popup_CantDestroyThisBuilding() { buildings::Popup(scene(), "error.cantdestroythis"); }

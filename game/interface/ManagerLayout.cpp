// Manager: Interface scale, orientation, the layout strip and the safe area.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/farm/Manager.h"
#include "game/interface/SlotGrid.h"

void Manager::CallStrip() {}
void Manager::AdjustUISizing() {}
void Manager::CheckSorting_OnUIScaleChange() {}

// ---------------------------------------------------------------------------- called by the orientation check
void Manager::OnOrientationChanged(engine::ScreenOrientation /*newOrientation*/) {}

// ---------------------------------------------------------------------------- the slot grids
namespace {

// Puts a slot at its grid place in the panel and gives the menu's scroll record the range the
// slot asks for (the last slot placed sets it).
void PlaceSlot(const SlotGrid& grid, engine::RectTransform* slot, int index, const engine::Ref<engine::SceneObject>& panelOb,
               Manager::MenuScrollbar& record, const engine::Ref<engine::Scrollbar>& control) {
    const engine::RectTransform* panel = panelOb ? engine::RectTransform::AsRectTransform(panelOb->transform()) : nullptr;
    if (!slot || !panel || index < 0) return;
    const engine::Rect area = panel->rect();
    const SlotGrid::Place place = grid.At(engine::Vec2(area.width, area.height), index);
    slot->SetAnchors(engine::Vec2(0.0f, 1.0f), engine::Vec2(0.0f, 1.0f));
    slot->SetAnchoredPosition(place.position);
    record.minHeight = 0.0f;
    record.maxHeight = place.maxHeight;
    if (!record.scrollbar) record.scrollbar = control;
}

}  // namespace

void Manager::SortShopSlot(engine::RectTransform* slot, int index) {
    PlaceSlot(SlotGrid::kShop, slot, index, shopMenuMain, shopMenuScrollbar, shopMenuScrollSet);
}

void Manager::SortInventorySlot(engine::RectTransform* slot, int index) {
    PlaceSlot(SlotGrid::kInventory, slot, index, inventoryMain, inventoryScrollbar, inventoryScrollSet);
}

// Manager: Interface scale, orientation, the layout strip and the safe area.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"

void Manager::Update_ResolutionHandler() {}
void Manager::CallStrip() {}
void Manager::AdjustUISizing() {}
void Manager::CheckSorting_OnUIScaleChange() {}
void Manager::SortInventorySlot(engine::RectTransform* /*row*/, int /*index*/) {}

// ---------------------------------------------------------------------------- called by the orientation check
void Manager::OnOrientationChanged(engine::ScreenOrientation /*newOrientation*/) {}

// ---------------------------------------------------------------------------- the shop's grid
namespace {
constexpr float kShopEntryWidth = 500.0f;
constexpr float kShopGridMargin = 20.0f;
}  // namespace

// Entries 500 wide in as many columns as the list's width holds, from its top left; the scroll
// range grows to the last row.
void Manager::SortShopSlot(engine::RectTransform* row, int index) {
    if (!row || index < 0) return;
    const engine::RectTransform* list = dynamic_cast<const engine::RectTransform*>(row->parent());
    const float listWidth = list ? list->rect().width : kShopEntryWidth + 2.0f * kShopGridMargin;
    const int columns = std::max(1, static_cast<int>(std::floor((listWidth - kShopGridMargin) / (kShopEntryWidth + kShopGridMargin))));
    const int column = index % columns;
    const int line = index / columns;
    const float height = row->sizeDelta().y;
    // The columns are centred in the list.
    const float used = static_cast<float>(columns) * (kShopEntryWidth + kShopGridMargin) - kShopGridMargin;
    const float left = (listWidth - used) * 0.5f;
    row->SetAnchors(engine::Vec2(0.0f, 1.0f), engine::Vec2(0.0f, 1.0f));
    row->SetAnchoredPosition(engine::Vec2(left + kShopEntryWidth * 0.5f + static_cast<float>(column) * (kShopEntryWidth + kShopGridMargin),
                                          -(kShopGridMargin + static_cast<float>(line) * (height + kShopGridMargin) + height * 0.5f)));
    if (index == 0) shopMenuScrollbar.maxHeight = 0.0f;
    const float bottom = kShopGridMargin + static_cast<float>(line + 1) * (height + kShopGridMargin);
    shopMenuScrollbar.maxHeight = std::max(shopMenuScrollbar.maxHeight, bottom - shopMenuViewHeight);
    shopMenuScrollbar.amountOfSteps = std::max(10.0f, static_cast<float>(line + 1));
}

// Manager: the quick-pick middle menu: two paged bars at the bottom of the screen, one entry for
// every seed and every building that reached the shop, in order of arrival, with the selection
// highlighter.
#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/Translator.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"

using engine::Ref;
using engine::SceneObject;

namespace {

constexpr int kPerPage = 7;
constexpr float kMargin = 20.0f;

std::string PriceText(int cost) { return engine::Format("{0} <sprite=0>", cost); }

// The bar's width for n entries of width w; it stops growing at a page.
float BarWidth(float w, int n) { return w * static_cast<float>(n) + kMargin + static_cast<float>(n - 1) * kMargin + 2.0f * kMargin; }

// A new entry under the section, placed as the n-th of its bar; its rectangle.
engine::RectTransform& MakeEntry(Manager& m, engine::Transform* section, float& width) {
    SceneObject* parent = section ? &section->object() : nullptr;
    SceneObject& entry = m.scene().Instantiate(m.template_displayWithinSeedPopup, engine::Vec3(), engine::Quaternion::identity(), parent);
    engine::RectTransform& rect = engine::Deref(engine::RectTransform::AsRectTransform(entry.transform()), "the bar entry's rectangle");
    width = rect.rect().width;
    return rect;
}

void Place(engine::RectTransform& rect, float x) {
    rect.SetAnchoredPosition(engine::Vec2(x, 0.0f));
    const engine::Vec3 local = rect.localPosition();
    rect.SetLocalPosition(engine::Vec3(local.x, local.y, 0.0f));
}

void Widen(engine::RectTransform* bar, float w, int n) {
    // With w = 100, three entries give 300 + 20 + 40 + 40 = 400 and seven give 880; an eighth
    // leaves the bar at that width and goes onto the next page.
    if (bar && n <= kPerPage) bar->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, BarWidth(w, n));
}

// currentIndex is the index of the page's first entry, not the page number. With 15 entries, index
// 0 shows only the forward arrow, 7 shows both and 14 only the back one. With fewer than two
// arrows nothing is changed.
void ShowArrows(const std::vector<Ref<SceneObject>>& arrows, int currentIndex, int count) {
    if (arrows.size() < 2) return;
    if (SceneObject* forward = arrows[1].Get()) forward->SetActive(currentIndex + kPerPage < count);
    if (SceneObject* back = arrows[0].Get()) back->SetActive(currentIndex > kPerPage - 1);
}

// The bars have no mask: only the entries of the shown page are active.
void ShowPage(const Manager& m, bool seeds, int page) {
    // middleSlotHolders mixes both bars, so index counts only the entries of the wanted one. It
    // also counts an entry whose slot is gone, which keeps the later ones on their pages.
    int index = 0;
    for (const Manager::MiddleSlotHolders& entry : m.middleSlotHolders) {
        const bool ofBar = seeds ? (entry.item && !entry.data) : entry.data != nullptr;
        if (!ofBar) continue;
        if (engine::Transform* t = entry.slotRef.Get()) t->object().SetActive(index / kPerPage == page);
        ++index;
    }
}

// Pages within the bar: 0 to the last page of count entries.
int ClampPage(int page, int count) {
    // Fifteen entries give last page 2 and fourteen give 1. For an empty bar -1 / 7 truncates to
    // 0, so the range handed to clamp stays valid.
    const int last = std::max(0, (count - 1) / kPerPage);
    return std::clamp(page, 0, last);
}

void Page(Manager& m, bool seeds, int add) {
    int& page = seeds ? m.saveSeedScroll : m.saveBuildingScroll;
    const int count = static_cast<int>(seeds ? m.seedsWithinPopup.size() : m.buildingsWithinPopup.size());
    page = ClampPage(page + add, count);
    const int first = page * kPerPage;
    float size = 0.0f;
    float margin = 0.0f;
    m.SizeOfMiddleDisplays(size, margin);
    // The shift uses the same stride as the entries' placing: with width 100 and margin 20, page 1
    // moves the section by -7 * 120 = -840, which brings the eighth entry from x 910 to 70, where
    // the first one stood.
    if (engine::Transform* section = (seeds ? m.seedScrollSection : m.buildingScrollSection).Get())
        section->SetLocalPosition(engine::Vec3(-static_cast<float>(first) * (size + margin), 0.0f, 0.0f));
    ShowPage(m, seeds, page);
    if (seeds) {
        m.CheckSeedMMMoveable(first);
    } else {
        m.CheckBuildingMMMoveable(first);
    }
    // The section has moved, so the highlighter follows its slot first; it is then hidden because
    // that slot may be on another page. SelectItem shows it again.
    m.SelectorHightlightCheck();
    if (engine::RectTransform* h = m.selectedHighlighter.Get()) h->object().SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------- entries

void Manager::AddToPopup(const BuildingData* data, const Item* item) {
    // data wins over item: with a building the method returns before item is looked at. The button
    // handlers hold the manager as a Ref and test it on each click, but data and item are captured
    // as raw pointers, so these must outlive the entry.
    const Ref<Manager> self(this);
    if (data) {
        if (std::find(buildingsWithinPopup.begin(), buildingsWithinPopup.end(), data) != buildingsWithinPopup.end()) return;
        buildingsWithinPopup.push_back(data);
        const int n = static_cast<int>(buildingsWithinPopup.size());
        float w = 0.0f;
        engine::RectTransform& rect = MakeEntry(*this, buildingScrollSection.Get(), w);
        SceneObject& entry = rect.object();
        // n already counts the new entry, so for a width of 100 the first one sits at 20 + 50 = 70
        // and the second at 190.
        Place(rect, kMargin + w / 2.0f + static_cast<float>(n - 1) * (w + kMargin));
        Widen(buildingDisplayParent.Get(), w, n);

        if (entry.childCount() > 0) {
            if (auto* image = entry.GetChild(0).GetComponent<engine::Image>()) image->SetSprite(data->sprite);
        }
        for (engine::RichText* text : entry.GetComponentsInChildren<engine::RichText>(true)) text->SetText(PriceText(data->cost));
        const Ref<engine::Transform> slot(rect);
        if (auto* button = entry.GetComponentInChildren<engine::Button>(true)) {
            button->onClick.AddListener([self, data, slot] {
                if (Manager* m = self.Get()) m->SelectBuilding(data, slot.Get(), true);
            });
        }
        if (auto* translator = entry.GetComponentInChildren<Translator>(true)) {
            translator->twoPartPopup = true;
            const std::string root = BuildingNameToTranslatorString(data->buildingName);
            translator->storeBaseKey = root + ".title";
            translator->partTwoKey = BuildingDescriptionKeyFromFirstKey(data, root);
            translator->ReloadKey();
        }

        // Activated first, since ShowPage then has the last word: with page 0 shown, an eighth
        // building has index 7, belongs to page 1 and is switched off again, while the forward
        // arrow appears. The holder must be in middleSlotHolders before that, because ShowPage
        // walks this list.
        entry.SetActive(true);
        middleSlotHolders.push_back(MiddleSlotHolders{data, nullptr, slot});
        ShowPage(*this, false, saveBuildingScroll);
        CheckBuildingMMMoveable(saveBuildingScroll * kPerPage);
        SelectorHightlightCheck();
        return;
    }

    if (!item) return;
    // Seeds are matched with Equals, so a different object that Equals accepts counts as a
    // duplicate, whereas buildings are compared by address.
    const bool listed = std::any_of(seedsWithinPopup.begin(), seedsWithinPopup.end(),
                                    [item](const Item* seed) { return item->Equals(seed); });
    if (listed) return;
    seedsWithinPopup.push_back(item);
    const int n = static_cast<int>(seedsWithinPopup.size());
    float w = 0.0f;
    float size = 0.0f;
    float margin = 0.0f;
    SizeOfMiddleDisplays(size, margin);
    engine::RectTransform& rect = MakeEntry(*this, seedScrollSection.Get(), w);
    // The size is measured on the first holder of either bar, so it is 0 while there is none yet;
    // the new entry's own width then stands in.
    if (size <= 0.0f) size = w;
    SceneObject& entry = rect.object();
    Place(rect, margin + size / 2.0f + static_cast<float>(n - 1) * (size + margin));
    Widen(seedDisplayParent.Get(), w, n);

    if (entry.childCount() > 0) {
        if (auto* image = entry.GetChild(0).GetComponent<engine::Image>()) image->SetSprite(item->displaySprite);
    }
    // The first two texts, in drawing order, are the shadow and the number over it.
    const std::vector<engine::RichText*> texts = entry.GetComponentsInChildren<engine::RichText>(true);
    SeedSlotClickHolder holder;
    holder.item = item;
    if (texts.size() > 1) holder.mainText = Ref<engine::RichText>(texts[1]);
    if (!texts.empty()) holder.shadowText = Ref<engine::RichText>(texts[0]);
    seedHolders.push_back(holder);
    // Without a stack CheckSeed writes nothing, so the price is put on all the entry's texts here.
    if (!CheckSeed(holder)) {
        for (engine::RichText* text : texts) text->SetText(PriceText(item->cost));
    }
    const Ref<engine::Transform> slot(rect);
    if (auto* button = entry.GetComponentInChildren<engine::Button>(true)) {
        button->onClick.AddListener([self, item, slot] {
            if (Manager* m = self.Get()) m->SelectItem(item, slot.Get());
        });
    }
    if (auto* translator = entry.GetComponentInChildren<Translator>(true)) {
        ReturnBaseNSecondaryTranslateKeys(item, translator->storeBaseKey, translator->partTwoKey);
        translator->ReloadKey();
    }

    entry.SetActive(true);
    middleSlotHolders.push_back(MiddleSlotHolders{nullptr, item, slot});
    ShowPage(*this, true, saveSeedScroll);
    CheckSeedMMMoveable(saveSeedScroll * kPerPage);
    SelectorHightlightCheck();
}

// False means there is no stack and the texts were left alone. A stack of 0, such as GrabItem
// creates, shows the price and still returns true.
bool Manager::CheckSeed(const SeedSlotClickHolder& seed) {
    const std::shared_ptr<InventoryItem> stack = FindStack(seed.item);
    if (!stack) return false;
    const std::string text = stack->amountInStack > 0 ? std::to_string(stack->amountInStack) : PriceText(seed.item->cost);
    if (engine::RichText* t = seed.mainText.Get()) t->SetText(text);
    if (engine::RichText* t = seed.shadowText.Get()) t->SetText(text);
    return true;
}

void Manager::CheckSeedsInMiddleMenu() {
    for (const SeedSlotClickHolder& seed : seedHolders) CheckSeed(seed);
}

// ---------------------------------------------------------------- paging and the highlighter

void Manager::ScrollSeedMM(int add) { Page(*this, true, add); }
void Manager::ScrollBuildingMM(int add) { Page(*this, false, add); }

void Manager::CheckSeedMMMoveable(int currentIndex) {
    ShowArrows(seedScrollButtons, currentIndex, static_cast<int>(seedsWithinPopup.size()));
}

void Manager::CheckBuildingMMMoveable(int currentIndex) {
    ShowArrows(buildingScrollButtons, currentIndex, static_cast<int>(buildingsWithinPopup.size()));
}

// Copies the slot's position once, so it has to be called again whenever the section moves or the
// highlighter gets a new target.
void Manager::SelectorHightlightCheck() {
    engine::Transform* target = highlighterSlotTarget.Get();
    engine::RectTransform* highlighter = selectedHighlighter.Get();
    if (target && highlighter) highlighter->SetPosition(target->position());
}

// One width serves both bars, since their entries come from the same template. It stays 0 without
// a first slot, while margin is set in every case.
void Manager::SizeOfMiddleDisplays(float& size, float& margin) const {
    size = 0.0f;
    margin = kMargin;
    if (middleSlotHolders.empty()) return;
    if (const engine::Transform* first = middleSlotHolders.front().slotRef.Get()) {
        if (const auto* rect = dynamic_cast<const engine::RectTransform*>(first)) size = rect->rect().width;
    }
}

// ---------------------------------------------------------------- picking

void Manager::SelectItem(const Item* itemRef, engine::Transform* slot) {
    try {
        if (engine::RectTransform* highlighter = selectedHighlighter.Get()) {
            // The highlighter moves under the seed bar before it is placed over the slot. A null
            // slot clears the target, and SelectorHightlightCheck then leaves the position alone.
            highlighter->SetParent(seedDisplayParent.Get());
            highlighterSlotTarget = slot ? Ref<engine::Transform>(*slot) : Ref<engine::Transform>();
            SelectorHightlightCheck();
            highlighter->object().SetActive(true);
        }
        if (!itemRef || !itemRef->forPlanting) return;
        // An item without a stack is only given one by GrabItem; SelectPlant runs on a later pick,
        // once FindStack finds it.
        if (std::shared_ptr<InventoryItem> stack = FindStack(itemRef)) {
            cs_Empty = false;
            SelectPlant(stack);
        } else {
            GrabItem({ItemHeld{itemRef, {}}});
        }
    } catch (const std::exception& e) {
        engine::Log::Error("SelectItem() : Error, {0}", e.what());
    }
}

void Manager::GrabItem(const std::vector<ItemHeld>& itemList) {
    for (const ItemHeld& entry : itemList) {
        const Item* item = entry.item;
        // Skipping items that already have a stack keeps a repeated grab from adding a second
        // stack and a second inventory display.
        if (!item || FindStack(item)) continue;
        auto stack = std::make_shared<InventoryItem>(InventoryItem{item, 0, {}, {}});
        inventory.push_back(stack);
        AddItemDisplayToInventory(stack);
        const bool listed = std::any_of(availableItemsForShop.begin(), availableItemsForShop.end(),
                                        [item](const Item* shop) { return item->Equals(shop); });
        if (item->purchasable && !listed) AddBuildingToShop(nullptr, item);
        for (std::size_t i = 0; i < availableSeeds.size(); ++i) {
            // saveSeedIndex ends at the match of the last new item that has one; without a match
            // it keeps its value.
            const std::shared_ptr<InventoryItem>& seed = availableSeeds[i];
            if (seed && seed->itemRef && seed->itemRef->Equals(item)) {
                saveSeedIndex = static_cast<int>(i);
                break;
            }
        }
    }
}

void Manager::EnableSeedNBuildSelector() {
    SceneObject* seeds = seedDisplayParent ? &seedDisplayParent->object() : nullptr;
    // The seed bar's state decides for both, so the building bar follows it even if the two had
    // differed. Without a seed bar the building bar is shown.
    const bool show = seeds ? !seeds->activeSelf() : true;
    if (seeds) seeds->SetActive(show);
    if (buildingDisplayParent) buildingDisplayParent->object().SetActive(show);
    ShowListTutorialClose();
}

// Manager: the shop: its entries and how they are made, the tabs and their dots, buying at a
// chosen multiple, selling from the inventory rows, choosing a building to place, hats, and the
// items the player has met.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Journal.h"
#include "game/interface/ShopSlotRefHolder.h"
#include "game/interface/SlotGrid.h"
#include "game/interface/Translator.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/shared/ProgressLevelData.h"
#include "game/workers/ItemHeld.h"

using engine::Ref;
using engine::SceneObject;

namespace {

constexpr float kEntryHoverScale = 0.05f;
constexpr float kHoverLookAgainSeconds = 0.02f;
constexpr int kBuildingsTab = static_cast<int>(Manager::ShopSlots::buildings);
constexpr int kTabCount = 4;
// The step-down buttons, in their list order: each works while the amount is above its step.
constexpr int kStepDowns[kTabCount] = {100, 10, 5, 1};

// Compares through Item::Equals, not by address, so two Item objects that count as equal are one
// thing here. A null item matches nothing, even when the list holds a null.
bool HasItem(const std::vector<const Item*>& list, const Item* item) {
    return std::any_of(list.begin(), list.end(), [item](const Item* i) { return item && item->Equals(i); });
}

// Compares addresses: building records are the same only when they are the same object, unlike the
// items above.
template <class T>
bool HasRecord(const std::vector<const T*>& list, const T* record) {
    return std::find(list.begin(), list.end(), record) != list.end();
}

// An amount after a change: summed in 64 bits, at least 1, at most the largest int.
int ChangedAmount(int amount, int change) {
    // Worked cases: 5 with -10 sums to -5 and gives 1; 1 with 10 gives 11; INT_MAX with 100 would
    // overflow an int, but the 64-bit sum is cut back to INT_MAX.
    const std::int64_t sum = static_cast<std::int64_t>(amount) + change;
    if (sum < 2) return 1;
    return static_cast<int>(std::min<std::int64_t>(sum, INT_MAX));
}

void SetText(const Ref<engine::RichText>& text, const std::string& value) {
    if (engine::RichText* t = text.Get()) t->SetText(value);
}

// A button is usable while taking its step leaves at least 1. With an amount of 10, the 100 and 10
// buttons go off while 5 and 1 stay on. Buttons past the fourth are left as they are, and empty
// places in the list are skipped.
void CheckStepDowns(const std::vector<Ref<engine::Button>>& buttons, int amount) {
    for (std::size_t k = 0; k < buttons.size() && k < std::size(kStepDowns); ++k) {
        if (engine::Button* b = buttons[k].Get()) b->SetInteractable(amount > kStepDowns[k]);
    }
}

// The static instance may be empty, so the scene is searched as a fallback; callers must still
// expect null.
Journal* FindJournal(engine::Scene& scene) {
    Journal* journal = Journal::instance.Get();
    return journal ? journal : scene.FindFirst<Journal>(true);
}

}  // namespace

// ---------------------------------------------------------------- building the shop

void Manager::GenerateShopItems() {
    // Copies: each entry made joins the offered lists while they are walked.
    if (overrideUnlockShop) {
        // With the override on, the two full lists replace both the offered lists and the walk
        // over the goals, so this branch returns before hats and animals are handled.
        for (const BuildingData* b : std::vector<const BuildingData*>(allBuildingsForShop)) AddBuildingToShop(b, nullptr);
        for (const Item* i : std::vector<const Item*>(allItemsForShop)) AddBuildingToShop(nullptr, i);
        return;
    }
    for (const BuildingData* b : std::vector<const BuildingData*>(availableBuildingsForShop)) AddBuildingToShop(b, nullptr);
    for (const Item* i : std::vector<const Item*>(availableItemsForShop)) AddBuildingToShop(nullptr, i);

    // What every completed goal unlocked, in order; nothing is taken from the inventory.
    const std::size_t done = static_cast<std::size_t>(std::max(0, currentProgressLevel));
    // The level is the number of completed goals: a level of 3 handles goals 0, 1 and 2. A
    // negative level was raised to 0 above, since cast to size_t it would be huge, and a level
    // past the list stops at its end. Goals may name things already offered; AddBuildingToShop
    // drops those.
    for (std::size_t k = 0; k < allProgressDatas.size() && k < done; ++k) {
        const ProgressLevelData* goal = allProgressDatas[k];
        if (!goal) continue;
        for (const Item* item : goal->itemsToUnlock) AddBuildingToShop(nullptr, item);
        for (const BuildingData* b : goal->buildingsToUnlock) AddBuildingToShop(b, nullptr);
        // Hats go by type and number. UnlockCosmetic puts the linked item in the shop itself, so
        // nothing is passed to AddBuildingToShop here.
        for (const CosmeticData* hat : goal->cosmeticsToUnlock) {
            if (hat) UnlockCosmetic(hat->cosmeticType, hat->idNum);
        }
        for (const AnimalData* animal : goal->animalsToUnlock) unlockedAnimals.push_back(animal);
        RefreshAnimalTiles();
    }
}

// Makes one shop entry for a building or an item; the building wins if both are given. The order
// is: reject duplicates, create and fill the entry, wire its click and hover, record it, then
// place or hide it for the open tab. The last steps read the records the earlier ones stored.
void Manager::AddBuildingToShop(const BuildingData* data, const Item* data2) {
    // Nothing to sell: a hat without its item must not stop the start-up that fills the shop.
    if (!data && !data2) return;
    const bool isBuilding = data != nullptr;
    // Only what is being added is compared, so an absent item never matches an absent item.
    for (const SlotCheck& entry : shopItems) {
        // The return comes before Instantiate, so a second call for the same thing creates no
        // object and changes no list. The starting lists and the goals can therefore overlap.
        if (isBuilding ? entry.buildRef == data : data2->Equals(entry.itemRef)) return;
    }

    SceneObject* parent = shopMenuScrollable ? &shopMenuScrollable->object() : nullptr;
    SceneObject& entry = scene().Instantiate(templateShopSlotObject, parent);
    ShopSlotRefHolder& holder =
        engine::Deref(entry.GetComponent<ShopSlotRefHolder>(), "ShopSlotRefHolder on the shop entry template");

    // ShopNotificationRemove fills the interacted lists, so a thing the player has already used
    // comes back without its dot. Seeds get no dot at all, which agrees with the tab count
    // skipping them.
    const bool interacted =
        isBuilding ? HasRecord(shopBuildingsInteractedWith, data) : HasItem(shopItemsInteractedWith, data2);
    const bool seed = !isBuilding && data2->forPlanting;
    const bool dotted = !interacted && !seed;
    if (SceneObject* dot = holder.notif.Get()) dot->SetActive(dotted);
    if (dotted) CheckShopSlotNotifications();

    Translator* translator = nullptr;
    // The click handlers hold Refs, not pointers: if the Manager is gone, the click does nothing.
    // The data pointer is captured raw, so the record must outlive the entry's button.
    const Ref<Manager> self(this);
    const Ref<engine::Transform> slot(entry.transform());
    engine::Button* button = entry.GetComponentInChildren<engine::Button>(true);
    if (isBuilding) {
        const std::string key = BuildingNameToTranslatorString(data->buildingName);
        if (engine::RichText* description = holder.descriptionText.Get()) {
            description->SetText(data->description);
            ReturnKeyTranslation(BuildingDescriptionKeyFromFirstKey(data, key), description, translator);
            translator->ReloadKey();
        }
        if (engine::Image* image = holder.image.Get()) image->SetSprite(data->sprite);
        SetText(holder.costText, std::to_string(data->cost));
        SetText(holder.costShadowText, std::to_string(data->cost));
        // A building's title has a single key, so a second part left from the template is cleared;
        // items below set both parts. The fields are written before ReloadKey so that it works
        // from the new ones.
        if (Translator* title = holder.mainTranslator.Get()) {
            title->onlyHover = true;
            title->storeBaseKey = key + ".title";
            title->partTwoKey.clear();
            title->ReloadKey();
        }
        holder.isBuilding = true;
        holder.cost = data->cost;
        if (button) {
            button->onClick.AddListener([self, data, slot] {
                if (Manager* m = self.Get()) m->SelectBuilding(data, slot.Get(), false);
            });
        }
    } else {
        engine::RichText* description = holder.descriptionText.Get();
        if (description) description->SetText(data2->itemDescription);
        if (engine::Image* image = holder.image.Get()) image->SetSprite(data2->displaySprite);
        SetText(holder.costText, std::to_string(data2->cost));
        SetText(holder.costShadowText, std::to_string(data2->cost));
        holder.cost = data2->cost;
        std::string base;
        std::string second;
        ReturnBaseNSecondaryTranslateKeys(data2, base, second);
        if (Translator* title = holder.mainTranslator.Get()) {
            title->onlyHover = true;
            title->storeBaseKey = base;
            title->partTwoKey = second;
            title->ReloadKey();
        }
        // Three cases: a seed's description goes through ReturnItem; another item with text uses
        // its base key plus ".description"; an item with an empty description gets no translated
        // description.
        if (description && seed) {
            ReturnItem(data2, description, translator);
            translator->ReloadKey();
        } else if (description && !data2->itemDescription.empty()) {
            ReturnKeyTranslation(base + ".description", description, translator);
            translator->ReloadKey();
        }
        if (button) {
            button->onClick.AddListener([self, data2, slot] {
                if (Manager* m = self.Get()) m->PurchaseItem(data2, slot.Get());
            });
        }
    }

    // A hover component already on the template is reused, so the entry does not end up with two.
    ButtonHover* hover = entry.GetComponent<ButtonHover>();
    if (!hover) hover = &entry.AddComponent<ButtonHover>();
    hover->shopRef = Ref<ShopSlotRefHolder>(holder);
    hover->scaleTarget = kEntryHoverScale;
    hover->shopSlotForHoverCheck = true;
    holder.hoverRef = Ref<ButtonHover>(hover);

    // shopSlots and shopItems are parallel: place i in one belongs to place i in the other, and
    // the sorting, scrolling and counting code relies on it. Add or remove in both together. Both
    // must be filled before SortShopItems is called below, or the new entry would not be placed.
    shopSlots.emplace_back(entry);
    shopItems.push_back(SlotCheck{data, data2, nullptr, data2 ? data2->cost : data->cost});

    if (dotted) {
        shopObsWithNotification.emplace_back(entry);
        notificationChange = true;
        StartRoutine(AddHoverReferences(Ref<SceneObject>(entry), data, data2));
    }

    // GenerateShopItems starts from these offered lists, so what arrives may already be in them;
    // the check keeps it from being added twice.
    if (isBuilding) {
        if (!HasRecord(availableBuildingsForShop, data)) availableBuildingsForShop.push_back(data);
    } else {
        if (!HasItem(availableItemsForShop, data2)) {
            availableItemsForShop.push_back(data2);
            CheckItemForUnlocked(data2);
        }
        if (Journal* journal = FindJournal(scene())) journal->CheckPlants();
    }

    // If the open tab shows the new entry, the whole tab is laid out again, which also scrolls it
    // to the top. Otherwise the entry is hidden until its tab is sorted. With tab 1 open, an item
    // of type 1 is placed, while one of type 3 is switched off.
    if (shopTabSelected == 0) {
        SortShopItems(0);
    } else if (!isBuilding && static_cast<int>(data2->itemType) == shopTabSelected) {
        SortShopItems(shopTabSelected);
    } else if (isBuilding && shopTabSelected == kBuildingsTab) {
        SortShopItems(kBuildingsTab);
    } else {
        entry.SetActive(false);
    }

    if (isBuilding || seed) AddToPopup(data, data2);
}

// Fills in the hover data once the entry has its ButtonHover. The entry is held as a Ref by value
// and looked up again after each wait, because it may be destroyed meanwhile, and then the routine
// ends. AddBuildingToShop has added the component before starting this, so the first look normally
// succeeds.
engine::Routine Manager::AddHoverReferences(Ref<SceneObject> entry, const BuildingData* data, const Item* data2) {
    ButtonHover* hover = nullptr;
    for (;;) {
        SceneObject* ob = entry.Get();
        if (!ob) co_return;
        hover = ob->GetComponent<ButtonHover>();
        if (hover) break;
        co_await engine::Wait(kHoverLookAgainSeconds);
    }
    hover->notification_ItemRef = data2;
    hover->notification_BuildingRef = data;
    hover->shopButton = true;
    hover->notification_Building = data != nullptr;
}

// Built with the dropped items, which mark every spawned item as met.
void Manager::CheckItemForUnlocked(const Item* item) {
    if (!item) return;
    // Equality, not address, decides, so another object for an item already met adds nothing.
    if (!HasItem(allUnlockedItems, item)) allUnlockedItems.push_back(item);
}

// Finds the hat by type and number, records it once and offers its item in the shop. An unknown
// pair is logged and changes nothing; a hat already unlocked returns before the shop is touched.
void Manager::UnlockCosmetic(CosmeticType type, int id) {
    const auto it = std::find_if(allCosmeticDatas.begin(), allCosmeticDatas.end(), [type, id](const CosmeticData* c) {
        return c && c->cosmeticType == type && c->idNum == id;
    });
    if (it == allCosmeticDatas.end()) {
        engine::Log::Error("Cosmetic of type -{0}- with id of -{1}- doesn't exist", CosmeticTypeName(type), id);
        return;
    }
    const CosmeticData* hat = *it;
    for (const CosmeticUnlock& unlock : unlockedCosmeticDatas) {
        if (unlock.dataRef == hat) return;
    }
    // The hat is recorded before its item is looked for, so a hat without an item still stands in
    // the unlocked list.
    unlockedCosmeticDatas.push_back(CosmeticUnlock{hat, true});
    const Item* item = hat->linkedItem.get();
    if (!item) {
        engine::Log::Warning("UnlockCosmetic() : the hat {0} has no item, so none goes to the shop", hat->name);
        return;
    }
    AddBuildingToShop(nullptr, item);
}

// ---------------------------------------------------------------- tabs

namespace {

// An entry shows on its item's tab (tab 2 also for buildings), and every entry on tab 0.
bool ShownOnTab(const Manager::SlotCheck& entry, int tab) {
    // An item of type 1 shows on tabs 0 and 1; a building shows on tabs 0 and 2, beside items of
    // type 2. A record with neither reference shows nowhere.
    if (!entry.itemRef && !entry.buildRef) return false;
    if (tab == 0) return true;
    if (entry.itemRef) return static_cast<int>(entry.itemRef->itemType) == tab;
    return tab == kBuildingsTab;
}

}  // namespace

// Opens a tab: colours the headers, packs the tab's entries together, then returns the list to its
// top. The tab number is stored first because ScrollShopMenu reads it, and it stays stored even
// when there is no header and the rest is skipped.
void Manager::SortShopItems(int tabNum) {
    shopTabSelected = tabNum;
    SceneObject* header = shopHeader_Obj.Get();
    if (!header) return;

    engine::Guard("SortShopItems() : Error Changing TabColors ", [&] {
        // Rebuilt from the header's children on each call, so a child's place is its tab number:
        // the child at place 2 is the buildings tab. The first child of a tab must carry the Image
        // that takes the colour.
        shopTabs.clear();
        for (int k = 0; k < header->childCount(); ++k) shopTabs.emplace_back(header->GetChild(k).transform());
        for (std::size_t k = 0; k < shopTabs.size(); ++k) {
            SceneObject& first = shopTabs[k]->object().GetChild(0);
            engine::Image& image = engine::Deref(first.GetComponent<engine::Image>(), "the shop tab's image");
            image.SetColor(static_cast<int>(k) == tabNum ? ui_highlightedColor : unselectedTabColor);
        }
    });

    engine::Guard("SortShopItems() : Error sorting tabs ", [&] {
        // Counts the entries shown so far, which leaves no gaps: if entries 0, 3 and 4 match the
        // tab, they get places 0, 1 and 2.
        int shown = 0;
        for (std::size_t i = 0; i < shopItems.size() && i < shopSlots.size(); ++i) {
            SceneObject* entry = shopSlots[i].Get();
            if (!entry) continue;
            if (ShownOnTab(shopItems[i], tabNum)) {
                entry->SetActive(true);
                SortShopSlot(dynamic_cast<engine::RectTransform*>(&entry->transform()), shown);
                ++shown;
            } else {
                entry->SetActive(false);
            }
        }
        ResetActiveScrollbar();
    });
    // The list starts at its top again.
    if (engine::Scrollbar* bar = shopMenuScrollbar.scrollbar.Get()) bar->SetValueWithoutNotify(0.0f);
    // The bar was set without its callback, so the list is moved by this direct call, which also
    // works without a scrollbar. It must follow the sorting, since the visibility test reads the
    // new positions.
    ScrollShopMenu(0.0f);
}

// Moves the list and decides which of the open tab's entries are visible. A value of 0.5 with a
// maxHeight of 400 raises the content by 200. Values outside 0 to 1 are clamped, and a negative
// maxHeight counts as no scroll range.
void Manager::ScrollShopMenu(float value) {
    engine::RectTransform* content = shopMenuScrollable ? engine::RectTransform::AsRectTransform(*shopMenuScrollable) : nullptr;
    if (!content) return;
    const float offset = std::clamp(value, 0.0f, 1.0f) * std::max(0.0f, shopMenuScrollbar.maxHeight);
    content->SetAnchoredPosition(engine::Vec2(content->anchoredPosition().x, offset));
    // The list has no mask: entries of the tab outside the window's view are hidden.
    for (std::size_t i = 0; i < shopItems.size() && i < shopSlots.size(); ++i) {
        SceneObject* entry = shopSlots[i].Get();
        if (!entry || !ShownOnTab(shopItems[i], shopTabSelected)) continue;
        const engine::RectTransform* rect = engine::RectTransform::AsRectTransform(entry->transform());
        // Without a view height nothing can be tested, so the entry keeps its present state.
        if (!rect || shopMenuViewHeight <= 0.0f) continue;
        const float height = rect->sizeDelta().y;
        // Edges after scrolling, taking the entry's position as its centre. An entry at y -100
        // with height 80 and offset 50 has its top at -10 and its bottom at -90. Both edges must
        // lie inside the view, so a partly covered entry is hidden; the 0.5 gives half a unit of
        // slack at the borders.
        const float top = rect->anchoredPosition().y + height * 0.5f + offset;
        const float bottom = top - height;
        entry->SetActive(top <= SlotGrid::kShop.ViewTop() + 0.5f && bottom >= -shopMenuViewHeight - 0.5f);
    }
}

// Counts the active dots per tab and hands the totals to EnableNShowShopTabNotifs, which shows and
// clears them. The dot's own flag is read, so entries hidden by another open tab still count.
void Manager::CheckShopSlotNotifications() {
    engine::Guard("CheckShopSlotNotifications() : Error, ", [&] {
        for (std::size_t i = 0; i < shopSlots.size() && i < shopItems.size(); ++i) {
            SceneObject* entry = shopSlots[i].Get();
            if (!entry) continue;
            const ShopSlotRefHolder* holder = entry->GetComponent<ShopSlotRefHolder>();
            const SceneObject* dot = holder ? holder->notif.Get() : nullptr;
            if (!dot || !dot->activeSelf()) continue;
            const SlotCheck& record = shopItems[i];
            int tab = -1;
            if (record.itemRef) {
                if (record.itemRef->forPlanting) continue;
                tab = static_cast<int>(record.itemRef->itemType);
            } else if (record.buildRef) {
                tab = kBuildingsTab;
            }
            // A type outside the four tabs is dropped before the total, so tab 0 does not count it
            // either. One dotted building and one dotted item of type 1 give 1 on tab 2, 1 on tab
            // 1 and 2 on tab 0.
            if (tab < 0 || tab >= kTabCount) continue;
            // An item of tab 0's own type counts there once.
            if (tab != 0 && static_cast<std::size_t>(tab) < shopTabNotifs.size()) shopTabNotifs[tab].amount += 1;
            if (!shopTabNotifs.empty()) shopTabNotifs[0].amount += 1;
        }
        EnableNShowShopTabNotifs();
    });
}

void Manager::EnableNShowShopTabNotifs() {
    if (shopTabNotifs.empty()) return;
    engine::Guard("EnableNShowShopTabNotifs() : Error setting notifications for shop tabs ", [&] {
        for (ShopTabNotifs& tab : shopTabNotifs) {
            engine::RectTransform* badge = tab.notifRef.Get();
            engine::RichText* text = tab.notifTextAmount.Get();
            if (tab.amount <= 0) {
                if (badge) badge->object().SetActive(false);
            } else if (badge && text) {
                const std::string count = std::to_string(tab.amount);
                text->SetText(count);
                badge->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                                 static_cast<float>(GetWidthOfMessage(count, text)));
                badge->object().SetActive(true);
            }
            // The counting adds to these amounts, so they are cleared once shown, or the next
            // count would pile on top of this one. Calling this without counting first therefore
            // hides the badges.
            tab.amount = 0;
        }
        shopTabNotifs[0].amount = 0;
    });
}

// Marks a thing as seen: its dot goes off and it joins the interacted list, so AddBuildingToShop
// gives it no dot again. A null slot skips the dot but still updates the list. The building flag
// picks which of the two references is used.
bool Manager::ShopNotificationRemove(engine::Transform* slot, bool building, const Item* itemRef,
                                     const BuildingData* buildingData) {
    if (slot) {
        SceneObject& entry = slot->object();
        if (ShopSlotRefHolder* holder = entry.GetComponent<ShopSlotRefHolder>()) {
            if (SceneObject* dot = holder->notif.Get()) dot->SetActive(false);
        }
        std::erase_if(shopObsWithNotification, [&entry](const Ref<SceneObject>& r) { return r == &entry; });
    }
    if (building) {
        if (buildingData && !HasRecord(shopBuildingsInteractedWith, buildingData))
            shopBuildingsInteractedWith.push_back(buildingData);
    } else if (itemRef && !HasItem(shopItemsInteractedWith, itemRef)) {
        shopItemsInteractedWith.push_back(itemRef);
    }
    notificationChange = true;
    return true;
}

// ---------------------------------------------------------------- amounts

void Manager::ChangeAmountToSell(int change) {
    // SellItem calls this with a change of 0 just to rewrite the text and the buttons. The amount
    // is set first because both are taken from it.
    amountOfItemsToSell = ChangedAmount(amountOfItemsToSell, change);
    SetText(amountToSellText, std::to_string(amountOfItemsToSell));
    CheckSellValueButtons();
}

void Manager::ChangeAmountToBuy(int change) {
    amountOfItemsToBuy = ChangedAmount(amountOfItemsToBuy, change);
    SetText(amountToBuyText, std::to_string(amountOfItemsToBuy));
    CheckBuyValueButtons();
}

void Manager::CheckSellValueButtons() { CheckStepDowns(sellValueButtons, amountOfItemsToSell); }
void Manager::CheckBuyValueButtons() { CheckStepDowns(buyValueButtons, amountOfItemsToBuy); }

// ---------------------------------------------------------------- buying and selling

std::int64_t Manager::PriceOf(const Item& item, int amount) {
    // 64 bits: no multiple wraps into a small or negative price.
    return amount < 2 ? item.cost : static_cast<std::int64_t>(item.cost) * amount;
}

// Buys the chosen multiple when the gold covers it, else shows the popup. A cost of 50 times 10 is
// 500, so 620 gold leaves 120, while 499 gold buys nothing, not even a smaller amount.
void Manager::PurchaseItem(const Item* itemRef, engine::Transform* slot) {
    engine::Log::Warning("Purchase Items");
    if (!itemRef) return;
    const std::int64_t price = PriceOf(*itemRef, amountOfItemsToBuy);
    if (GoldCurrency() < price) {
        Popup_NotEnoughMoney();
    } else {
        engine::Log::Warning("Purchased Item From Shop _ Cost: {0}", price);
        SetGoldCurrency(static_cast<int>(GoldCurrency() - price));
        // One entry is passed along with the amount, not one entry per piece. This must come
        // before the seed selection, which looks up the stack of the bought item.
        AddItems({ItemHeld{itemRef, {}}}, amountOfItemsToBuy > 1, amountOfItemsToBuy);
        if (itemRef->forPlanting) {
            // The gold is already spent here, so a failure to select the seed is caught and
            // logged, and the purchase stands.
            try {
                std::shared_ptr<InventoryItem> stack = FindStack(itemRef);
                engine::Deref(stack.get(), "the bought seed's stack");
                cs_Empty = false;
                // The bought stack takes its item's place in the seed list, and the hand.
                SelectPlant(stack);
            } catch (const std::exception& e) {
                engine::Log::Error("Error with seed forced selection on purchase, message:{0}", e.what());
            }
        }
    }
    // Runs whether or not the gold was enough: a click counts as having seen the entry.
    ShopNotificationRemove(slot, false, itemRef, nullptr);
    if (MoveHighlighterToSeed(itemRef)) selectedHighlighter->object().SetActive(true);
}

// Sells up to the chosen amount from one stack: with 10 chosen, a stack of 7 sells all 7 and a
// stack of 12 sells 10 and keeps 2. The checks come before the first payment, so a refused sale
// leaves gold, statistics and stack as they were.
void Manager::SellItem(const std::shared_ptr<InventoryItem>& item) {
    if (!item || !item->itemRef) return;
    if (amountOfItemsToSell <= 0) {
        amountOfItemsToSell = 1;
        ChangeAmountToSell(0);
    }
    engine::Log::Warning("Sell Items");
    const bool wholeStack = item->amountInStack < amountOfItemsToSell;
    const int n = wholeStack ? item->amountInStack : amountOfItemsToSell;
    // Nothing to sell: no gold, and no statistic counted for it.
    if (n <= 0) return;
    const std::int64_t gain = static_cast<std::int64_t>(n) * item->itemRef->SaleValue();
    const std::int64_t gold = GoldCurrency();
    // The sale is refused as a whole, not cut to fit: with gold at INT_MAX - 100, a gain of 101
    // sells nothing, while a gain of 100 goes through. This also lets the casts to int below keep
    // the exact value.
    if (gain > INT_MAX || gold + gain > INT_MAX) {
        engine::Log::Warning("SellItem() : selling {0} {1} for {2} would carry the gold past {3}; nothing is sold", n,
                             item->itemRef->Id, gain, INT_MAX);
        return;
    }
    if (wholeStack) {
        engine::Log::Warning("Sold MAX __ AMOUNT: {0}", item->amountInStack);
    } else {
        engine::Log::Warning("Sold __ AMOUNT: {0}", amountOfItemsToSell);
    }
    SetGoldCurrency(static_cast<int>(gold + gain));
    Journal::UpAchievementStat(AchievementStat::itemsSold, n, false);
    Journal::UpAchievementStat(AchievementStat::moneyMade, static_cast<int>(gain), false);
    // The stack shrinks before its display is updated, so the update sees the new count. It can
    // reach 0 here but not go below, as n is at most the stack.
    item->amountInStack -= n;
    UpdateItemDisplayInInventory(item);
}

// ---------------------------------------------------------------- choosing a building

void Manager::SelectBuilding(const BuildingData* buildingData, engine::Transform* slot, bool middlebar) {
    // 1. The other modes end, the held seed goes.
    if (destructionSelectUI && destructionSelectUI->activeSelf()) ResetDestructionMode();
    // Each flag is cleared before its check runs, so the check works from the ended mode.
    destructionMode = false;
    CheckDestructionMode();
    ResetBuildingMove();
    buildMode = false;
    CheckBuildMode();
    plantToPlant = nullptr;

    // 2.
    buildingToPlace = buildingData;
    // pergolaTile is tested for null first, because a building without a tile would otherwise
    // compare equal to a missing pergola tile.
    placingPergola = buildingData && buildingData->isTile && pergolaTile && buildingData->buildingTile == pergolaTile;

    // 3. An inventory row finds the stack that pays for it.
    if (!slot) {
        // Takes the first stack, in inventory order, whose item places this building; null stacks
        // and stacks without an item are passed over.
        const auto it = std::find_if(inventory.begin(), inventory.end(), [buildingData](const auto& stack) {
            const Item* item = stack ? stack->itemRef : nullptr;
            return item && item->forBuilding && item->linkedBuilding == buildingData;
        });
        if (it != inventory.end()) {
            buildingLinkedToInventorySlot = *it;
        } else {
            engine::Log::Error("Cant Find Building Linked Items' slot in inventory.");
        }
    }

    // 4. The highlighter goes to the building's bar entry.
    engine::Transform* target = nullptr;
    // From the middle bar, the given slot is itself the target. From the shop, the slot loses its
    // dot and the bar entry with the same building data is searched for.
    if (middlebar) {
        target = slot;
    } else {
        if (slot) ShopNotificationRemove(slot, true, nullptr, buildingData);
        for (const MiddleSlotHolders& entry : middleSlotHolders) {
            if (entry.data && entry.data == buildingData && entry.slotRef) {
                target = entry.slotRef.Get();
                break;
            }
        }
        // No bar entry means no highlight, but the building stays chosen, as buildingToPlace was
        // set above.
        if (!target) return;
    }
    engine::RectTransform* highlighter = selectedHighlighter.Get();
    if (!highlighter || !target) return;
    highlighter->SetParent(buildingDisplayParent.Get());

    // 5.
    highlighterSlotTarget = Ref<engine::Transform>(*target);
    SelectorHightlightCheck();
    highlighter->object().SetActive(true);
}

// Manager: the inventory and gold: stacks and their rows, stocking and taking, the late-frame
// upkeep, tab sorting, the gold texts and spend effects, and the money refusals.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Random.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/InventorySlotRefHolder.h"
#include "game/interface/PopupController.h"
#include "game/interface/Translator.h"
#include "game/shared/BuildingData.h"
#include "game/production/AutoSeeder.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"
#include "game/world/AudioManager.h"

using engine::Ref;

namespace {

constexpr int kSpendParticlesMin = 7;
constexpr int kSpendParticlesMaxExclusive = 11;
constexpr float kRowHoverScale = 0.05f;
// A short delay lets several rows made in a row share one sort.
constexpr float kSortDelay = 0.02f;
constexpr float kCreatorCheckDelay = 0.02f;
constexpr float kSeedTutorialDelay = 0.4f;
constexpr const char* kSellKey = "ui.sell";
constexpr const char* kNoMoneyKey = "error.nomoney";
constexpr const char* kOutOfMoneyKey = "error.outofmoney";

// May return null when the scene has no controller, so callers test it before they send a card.
PopupController* Popups(engine::Scene& scene) {
    PopupController* p = PopupController::instance();
    return p ? p : scene.FindFirst<PopupController>(true);
}

std::string AmountSuffix(int amount) { return " (" + std::to_string(amount) + ")"; }

// Compares with Equals and not by address, so two item objects that count as equal are one stack,
// just as in FindStack.
bool ListsStackOf(const std::vector<std::shared_ptr<Manager::InventoryItem>>& list, const Item* item) {
    return std::any_of(list.begin(), list.end(), [item](const std::shared_ptr<Manager::InventoryItem>& s) {
        return s && s->itemRef && s->itemRef->Equals(item);
    });
}

}  // namespace

// ---------------------------------------------------------------- gold

void Manager::SetGoldCurrency(int value) {
    // The old value is needed to tell spending from earning: 100 to 80 sets goldSpend, 100 to 120
    // or an unchanged 100 clears it. SetGoldText has to come last because it reads both.
    const int old = _gold;
    _gold = value;
    goldSpend = value < old;
    SetGoldText();
}

// Writes both gold texts, then plays coins and sound only if the last change was a spend. Before
// the manager has started, only the texts change, so setting the first amount stays silent.
void Manager::SetGoldText() {
    const std::string text = std::to_string(_gold);
    if (engine::RichText* t = goldText.Get()) t->SetText(text);
    if (engine::RichText* t = goldHeader_Text.Get()) t->SetText(text);
    if (!started || !goldSpend) return;
    if (engine::ParticleEmitter* coins = particle_GoldSpend.Get())
        coins->Emit(engine::Random::Range(kSpendParticlesMin, kSpendParticlesMaxExclusive));
    if (audioManagerSet) {
        if (AudioManager* audio = audioManager.Get()) audio->PlaySoundKind(audio->coinSounds, AudioManager::kCoinSpend);
    }
}

void Manager::CurrencyLow(std::string_view functionName) {
    // One refusal per press; the frame loop clears the flag on release.
    if (currencyTooLowCheck) return;
    currencyTooLowCheck = true;
    engine::Log::Warning("{0}() : Currency too low", functionName);
    Popup_NotEnoughMoney();
    if (audioManagerSet) {
        if (AudioManager* audio = audioManager.Get()) audio->PlaySoundKind(audio->denySounds, AudioManager::kDeny);
    }
}

void Manager::Popup_NotEnoughMoney() {
    // No item and an amount of 0: the card carries only the message behind the key.
    if (PopupController* p = Popups(scene())) p->RecieveItem(nullptr, 0, kNoMoneyKey);
}

void Manager::Popup_OutOfMoney() {
    if (PopupController* p = Popups(scene())) p->RecieveItem(nullptr, 0, kOutOfMoneyKey);
}

// ---------------------------------------------------------------- stocking and taking

std::shared_ptr<Manager::InventoryItem> Manager::FindStack(const Item* item) const {
    // Returns the first matching stack, which may hold 0 units, since spent seeds stay listed. A
    // result therefore means the item is known, not that there is any left.
    if (!item) return nullptr;
    for (const std::shared_ptr<InventoryItem>& stack : inventory) {
        if (stack && stack->itemRef && stack->itemRef->Equals(item)) return stack;
    }
    return nullptr;
}

namespace {

// The empty text: shown without stacks, hidden with them unless the tab keeps it up.
void RefreshEmptyText(Manager& m) {
    engine::RichText* text = m.inventoryEmptyText.Get();
    if (!text) return;
    if (m.inventory.empty()) {
        text->object().SetActive(true);
    } else if (!m.forcedEmptyText) {
        text->object().SetActive(false);
    }
}

}  // namespace

// Adds to an existing stack or makes a new one with its row. The amount counts for each entry and
// is not shared out: two entries with multiAmount 5 add five of each item. Without multipleItems
// each entry adds one and multiAmount is ignored.
void Manager::AddItems(const std::vector<ItemHeld>& itemList, bool multipleItems, int multiAmount) {
    PopupController* popups = Popups(scene());
    for (const ItemHeld& entry : itemList) {
        const Item* item = entry.item;
        if (!item) continue;
        const int amount = multipleItems ? multiAmount : 1;
        if (std::shared_ptr<InventoryItem> stack = FindStack(item)) {
            stack->amountInStack += amount;
            if (!stack->slotRef) AddItemDisplayToInventory(stack);
            UpdateItemDisplayInInventory(stack);
        } else {
            // The two empty fields are the row references, which AddItemDisplayToInventory fills
            // in.
            auto made = std::make_shared<InventoryItem>(InventoryItem{item, amount, {}, {}});
            inventory.push_back(made);
            AddItemDisplayToInventory(made);
        }
        // An item that can be bought enters the shop the first time it is owned. The test keeps
        // later deliveries from listing it again.
        const bool listed = std::any_of(availableItemsForShop.begin(), availableItemsForShop.end(),
                                        [item](const Item* shop) { return item->Equals(shop); });
        if (item->purchasable && !listed) AddBuildingToShop(nullptr, item);
        // The card shows what arrived: a bulk purchase of five counts five.
        if (popups) popups->RecieveItem(item, amount, "");
    }
    // Done once after the whole list, when the final amounts are known.
    CheckPersonCreatorsMissingItems();
    RefreshEmptyText(*this);
}

// Takes one unit per entry, so an item has to appear three times in the list to lose three.
// Entries without an item or without a stack are skipped.
void Manager::RemoveItems(const std::vector<ItemHeld>& itemList) {
    engine::Guard("RemoveItems() : Error, ", [&] {
        if (itemList.empty()) return;
        for (const ItemHeld& entry : itemList) {
            if (!entry.item) continue;
            std::shared_ptr<InventoryItem> stack = FindStack(entry.item);
            if (!stack) continue;
            // A stack never goes below 0: a unit that is not there cannot be taken.
            if (stack->amountInStack > 0) {
                stack->amountInStack -= 1;
            } else {
                engine::Log::Warning("RemoveItems() : no {0} left in storage", entry.item->Id);
            }
            // The stack is updated even at 0 and is not erased here. UpdateInventoryRows does that
            // later, so the walk over the inventory is never disturbed by a removal.
            UpdateItemDisplayInInventory(stack);
        }
        RefreshEmptyText(*this);
    });
}

// Returns whether any units are left, not whether the removal worked: taking 2 of 5 gives true,
// taking 3 of 3 gives false, and so does an item without a stack.
bool Manager::RemoveItemFromInventory(const Item* itemToRemove, int amountToRemove, bool buildingRemove) {
    if (!itemToRemove) return false;
    bool left = false;
    if (std::shared_ptr<InventoryItem> stack = FindStack(itemToRemove)) {
        // Asking for more than there is empties the stack: 5 from 3 leaves 0, not -2. The
        // shortfall is not reported, so callers who care ask CheckInventory first.
        stack->amountInStack = std::max(0, stack->amountInStack - amountToRemove);
        UpdateItemDisplayInInventory(stack);
        left = stack->amountInStack > 0;
    } else if (!buildingRemove) {
        engine::Log::Error("RemoveItemFromInventory()  :  Trying to take item that doesn't exist");
    }
    RefreshEmptyText(*this);
    return left;
}

// True means a stack exists, even one with 0 units, as with a spent seed. Callers need amountOwned
// to know whether something can be taken. It is set to 0 when there is no stack.
bool Manager::CheckInventory(const Item* itemToCheckFor, int& amountOwned) const {
    if (std::shared_ptr<InventoryItem> stack = FindStack(itemToCheckFor)) {
        amountOwned = stack->amountInStack;
        return true;
    }
    amountOwned = 0;
    return false;
}

// ---------------------------------------------------------------- rows

std::string Manager::RoundItemAmount(int amount, std::string& baseString) const {
    // TextChecker fills two strings: the one returned is for the amount text, and baseString is
    // for the shadow text behind it.
    std::string display;
    TextChecker(static_cast<double>(amount), display, baseString);
    return display;
}

// Builds the row for a stack and ties the two together. The stack must have no row yet, as this
// always makes a new one. The numbered steps do not all run in numeric order.
void Manager::AddItemDisplayToInventory(const std::shared_ptr<InventoryItem>& item) {
    InventoryItem& stack = engine::Deref(item.get(), "the inventory stack");
    const Item& data = engine::Deref(stack.itemRef, "the stack's item");

    // 1. The row.
    engine::SceneObject* parent = inventoryScrollable ? &inventoryScrollable->object() : nullptr;
    engine::SceneObject& row = scene().Instantiate(templateItemSlotDisplay, parent);
    InventorySlotRefHolder& hold =
        engine::Deref(row.GetComponent<InventorySlotRefHolder>(), "InventorySlotRefHolder on the row template");

    // 2. Seeds gained in play join the held-seed list.
    if (started && data.forPlanting && !ListsStackOf(availableSeeds, &data)) availableSeeds.push_back(item);

    // 3. Picture and amount.
    if (engine::Image* image = hold.image.Get()) image->SetSprite(data.displaySprite);
    std::string plain;
    const std::string display = RoundItemAmount(stack.amountInStack, plain);
    if (engine::RichText* t = hold.amountText.Get()) t->SetText(display);
    if (engine::RichText* t = hold.amountShadowText.Get()) t->SetText(plain);

    // 4. Selling.
    const std::weak_ptr<InventoryItem> weak = item;
    // The listeners hold the manager and the stack without owning them. A click after either is
    // gone does nothing, and a leftover row cannot keep an erased stack alive.
    const Ref<Manager> self(this);
    if (engine::Button* sell = hold.button.Get()) {
        sell->onClick.AddListener([self, weak] {
            Manager* m = self.Get();
            std::shared_ptr<InventoryItem> s = weak.lock();
            if (m && s) m->SellItem(s);
        });
        // The translator sits on the button's label itself, so it finds its text while the row
        // is still hidden.
        engine::RichText* label = sell->object().GetComponentInChildren<engine::RichText>(true);
        // Without a label the translator goes on the button's own object. One that is already
        // there is reused, so the label does not get two.
        engine::SceneObject& labelOb = label ? label->object() : sell->object();
        Translator* sellText = labelOb.GetComponent<Translator>();
        if (!sellText) sellText = &labelOb.AddComponent<Translator>();
        sellText->storeBaseKey = kSellKey;
        sellText->ReloadKey();
    }

    // 5. Sale value.
    if (engine::RichText* t = hold.valueText.Get()) t->SetText(std::to_string(data.SaleValue()));

    // 7. Hover feedback.
    if (!hold.hoverRef) {
        // Comes before step 6 because that step and step 9 use hoverRef without testing it. A
        // template that brings its own hover keeps it.
        engine::SceneObject& target = hold.image ? hold.image->object() : row;
        auto& hover = target.AddComponent<ButtonHover>();
        hover.scaleTarget = kRowHoverScale;
        hold.hoverRef = Ref<ButtonHover>(hover);
    }

    // 6. A seed takes itself in hand, a building item starts placing its building.
    const BuildingData* building = data.linkedBuilding.get();
    // A usable seed wins if an item is both seed and building. Items that are neither get no click
    // action on the row, only the sell button.
    if ((data.usable && data.forPlanting) || (data.forBuilding && building)) {
        engine::Button* click = row.GetComponent<engine::Button>();
        if (!click) click = &row.AddComponent<engine::Button>();
        if (data.usable && data.forPlanting) {
            click->onClick.AddListener([self, weak] {
                Manager* m = self.Get();
                std::shared_ptr<InventoryItem> s = weak.lock();
                if (m && s) m->SelectPlant(s);
            });
        } else {
            // The building is captured as a plain pointer, so its data has to outlive the row.
            click->onClick.AddListener([self, building] {
                if (Manager* m = self.Get()) m->SelectBuilding(building, nullptr, false);
            });
        }
        hold.hoverRef->buttonToInvokeOnClickOfAboveHover = Ref<engine::Button>(click);
    }

    // 8. The name, on hover, with the exact amount.
    if (Translator* name = hold.mainTranslator.Get()) {
        name->onlyHover = true;
        ReturnBaseNSecondaryTranslateKeys(&data, name->storeBaseKey, name->partTwoKey);
        // The text on the row may be shortened by RoundItemAmount, while the name shows the full
        // figure: 1250 units are appended as " (1250)".
        name->appendedString = AmountSuffix(stack.amountInStack);
        name->ReloadKey();
    }

    // 9.
    stack.slotRef = Ref<engine::SceneObject>(row);
    // Later updates reach the row through these references. Without slotRef the next update would
    // take the stack for one without a row and build another.
    stack.hold = Ref<InventorySlotRefHolder>(hold);
    hold.hoverRef->inventorySellUnderlayOb = hold.overlay;

    // A new stack is a stock change too: its seed's quick-pick entry shows the count now.
    CheckSeedsInMiddleMenu();

    // 10. First among its siblings; shown by the next sort when its tab is open.
    row.SetAsFirstSibling();
    // Tab numbers are the item type's values, with 0 standing for all items.
    const int tab = static_cast<int>(data.itemType);
    if (openInventory && (inventoryTabSelected == 0 || inventoryTabSelected == tab)) {
        // One pending sort serves every row made before it runs, so a delivery of ten new items
        // sorts once.
        if (!IsInvoking("SortInventoryItems")) Invoke("SortInventoryItems", kSortDelay);
    } else {
        row.SetActive(false);
    }
}

// Brings an existing row in line with its stack after the amount changed, and builds the row first
// if it is missing. It changes texts only: hiding and erasing spent stacks is left to
// UpdateInventoryRows.
void Manager::UpdateItemDisplayInInventory(const std::shared_ptr<InventoryItem>& item) {
    engine::GuardSrc("UpdateItemDisplayInInventory()  : Error, (source:{0}) {1}", [&] {
        InventoryItem& stack = engine::Deref(item.get(), "the inventory stack");
        if (!stack.slotRef) AddItemDisplayToInventory(item);
        // Amounts often change several times in one go. The pending call covers them all, so the
        // check runs once shortly afterwards.
        if (!IsInvoking("CheckPersonCreatorsMissingItems")) Invoke("CheckPersonCreatorsMissingItems", kCreatorCheckDelay);

        // Looks the holder up again if the reference was lost while the row itself still exists.
        if (!stack.hold) stack.hold = Ref<InventorySlotRefHolder>(stack.slotRef->GetComponent<InventorySlotRefHolder>());
        InventorySlotRefHolder& hold = *stack.hold;
        std::string plain;
        const std::string display = RoundItemAmount(stack.amountInStack, plain);
        if (engine::RichText* t = hold.amountText.Get()) t->SetText(display);
        if (engine::RichText* t = hold.amountShadowText.Get()) t->SetText(plain);
        if (Translator* name = hold.mainTranslator.Get()) {
            name->appendedString = AmountSuffix(stack.amountInStack);
            name->ReloadKey();
        }

        if (!seedTutorialPart2 && (seedTutorialPart1 || !saveShowListTut)) Invoke("SeedPopupTutorial", kSeedTutorialDelay);
        CheckSeedsInMiddleMenu();
        // A drone waiting for seeds or gold looks again (not while a drone refreshes its own stack).
        if (!dontCheckSeeders) {
            // Only drones that gave up for lack of seeds are asked to look again. The list may
            // hold references to drones that are gone, which come back null.
            for (const engine::Ref<AutoSeeder>& ref : AutoSeeder::allSeeders) {
                AutoSeeder* drone = ref.Get();
                if (drone && drone->GiveUpNoSeeds()) drone->CheckIfSeedsAvailable();
            }
        }
    });
}

// ---------------------------------------------------------------- sorting and upkeep

void Manager::SortInventoryItems(int tabNum) {
    // Calling with -1 sorts the open tab again. Any other number becomes the open tab and is
    // remembered.
    if (tabNum == -1) tabNum = inventoryTabSelected;
    inventoryTabSelected = tabNum;
    engine::SceneObject* header = inventoryHeader_Obj.Get();
    if (!header) return;

    engine::RichText* emptyText = inventoryEmptyText.Get();
    if (emptyText) {
        if (tabNum == 0) {
            emptyText->SetText("STORAGE IS EMPTY");
        } else {
            emptyText->SetText(engine::Format("No {0} in storage", InventorySlotsName(static_cast<InventorySlots>(tabNum))));
        }
    }

    engine::Guard("SortInventoryItems() : Error Changing TabColors ", [&] {
        inventoryTabs.clear();
        // The tabs are collected anew from the header's children, and a child's position is its
        // tab number. The children therefore have to stand in the order of InventorySlots, or the
        // wrong tab is highlighted.
        for (int k = 0; k < header->childCount(); ++k) inventoryTabs.emplace_back(header->GetChild(k).transform());
        for (std::size_t k = 0; k < inventoryTabs.size(); ++k) {
            engine::SceneObject& first = inventoryTabs[k]->object().GetChild(0);
            engine::Image& image = engine::Deref(first.GetComponent<engine::Image>(), "the tab's image");
            image.SetColor(static_cast<int>(k) == tabNum ? ui_highlightedColor : unselectedTabColor);
        }
    });

    if (inventory.empty()) return;
    int shown = 0;
    engine::Guard("SortInventoryItems() : Error sorting tabs ", [&] {
        for (const std::shared_ptr<InventoryItem>& stack : inventory) {
            // Spent stacks get no place in the list. Their rows are not touched here, since
            // UpdateInventoryRows hides or destroys them.
            if (!stack || !stack->itemRef || !stack->slotRef || stack->amountInStack <= 0) continue;
            engine::SceneObject& row = *stack->slotRef;
            if (tabNum == 0 || tabNum == static_cast<int>(stack->itemRef->itemType)) {
                row.SetActive(true);
                // Places are counted over shown rows only, which leaves no gaps: if the second of
                // three stacks belongs to another tab, the first and third get places 0 and 1.
                SortInventorySlot(dynamic_cast<engine::RectTransform*>(&row.transform()), shown);
                ++shown;
            } else {
                row.SetActive(false);
            }
        }
    });
    if (shown > 0) {
        forcedEmptyText = false;
        if (emptyText) emptyText->object().SetActive(false);
    } else {
        // Marks that the open tab is empty although other stacks exist. RefreshEmptyText sees
        // stacks and would hide the message without this flag.
        forcedEmptyText = true;
        if (emptyText) emptyText->object().SetActive(true);
    }
}

// Matches rows to stacks: stocked ones get a missing row, spent seeds are hidden, other spent
// stacks are removed. Sorting follows only if something changed, so a call with nothing to do
// costs one walk.
void Manager::UpdateInventoryRows() {
    bool changed = false;
    std::size_t i = 0;
    while (i < inventory.size()) {
        // A copy of the pointer, not a reference, because the entry it came from may be erased
        // below.
        const std::shared_ptr<InventoryItem> stack = inventory[i];
        const bool seed = stack && stack->itemRef && stack->itemRef->forPlanting;
        if (stack && stack->itemRef && stack->amountInStack > 0) {
            if (!stack->slotRef) {
                AddItemDisplayToInventory(stack);
                changed = true;
            }
            ++i;
        } else if (seed) {
            // A spent seed stays listed (the held seed and the drones point at it), its row hidden.
            engine::SceneObject* row = stack->slotRef.Get();
            // The active test makes this count as a change only once. Otherwise a single spent
            // seed would cause a new sort on every call.
            if (row && row->activeSelf()) {
                row->SetActive(false);
                changed = true;
            }
            ++i;
        } else {
            // Any other spent stack leaves, row and all, and the walk starts again.
            if (stack) {
                if (engine::SceneObject* row = stack->slotRef.Get()) engine::Destroy(*row);
            }
            inventory.erase(inventory.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
            // Starting over keeps the index valid after the erase. The walk still ends, because
            // each restart has one stack fewer.
            i = 0;
        }
    }
    if (!changed) return;
    // The open tab is kept. The sort goes first because it sets forcedEmptyText, which
    // RefreshEmptyText reads.
    SortInventoryItems(-1);
    RefreshEmptyText(*this);
}

// The flag is set before the inventory opens, so rows built during the opening are sorted in and
// not hidden by AddItemDisplayToInventory.
void Manager::OpenInventoryThroughBuilding() {
    openInventory = true;
    engine::Guard("OpenInventory() : Error, ", [&] { InventoryOpenInternal(); });
}

/*
 * Runs one compost batch at a time in two phases, both driven by OnFrame. SelectNextOutput picks a
 * recipe and fills the panel, LockIn requests its ingredients and sets waitingForItems, and
 * AddMaterial counts deliveries into itemsAdded. Once that count reaches totalItemNumberNeeded,
 * OnFrame sets isProducing on the BuildingRef, and this flag switches later frames from waiting to
 * the countdown, which ends by dropping the output. LockIn has to come first, because it sets the
 * total, the timer and typeStarted that OnFrame relies on.
 */
#include "game/production/CompostHeap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/BuildingRef.h"
#include "game/shared/Item.h"

using engine::Vec3;

namespace {
constexpr float kDropXSpread = 0.9f;
constexpr float kDropYBelow = 0.75f;
constexpr float kDropHeightMin = 0.15f;
constexpr float kDropHeightMax = 0.25f;

void Show(engine::SceneObject* ob, bool on) {
    if (ob) ob->SetActive(on);
}
}  // namespace

void CompostHeap::OnCreated() {
    RegisterOperation("SelectNextOutput", &CompostHeap::SelectNextOutput);
    RegisterOperation("LockIn", &CompostHeap::LockIn);
    RegisterOperation("EnableUI", &CompostHeap::EnableUI);
    if (!myRef) myRef = engine::Ref<BuildingRef>(object().GetComponent<BuildingRef>());
    if (!spriteRenderer) spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
}

void CompostHeap::OnSceneStart() {
    manager_ = Manager::Find();
    CheckRecipesAvailable();
    SelectNextOutput(0);
}

// Raises highestAvailableRecipe to the largest index whose ingredients are all among the manager's
// unlocked items; it is not lowered again here. A recipe with an empty ingredient list passes, an
// ingredient with no itemRef fails.
void CompostHeap::CheckRecipesAvailable() {
    Manager* m = manager_ ? manager_.Get() : Manager::Find();
    if (m) {
        // Recipe 0 needs no unlock, so the search starts at 1 and the swap buttons stay hidden
        // until a later recipe qualifies.
        for (std::size_t i = 1; i < neededItemsPerCompostBag.size(); ++i) {
            const auto& items = neededItemsPerCompostBag[i].items;
            const bool all = std::all_of(items.begin(), items.end(), [&](const Manager::InventoryItem& need) {
                return std::any_of(m->allUnlockedItems.begin(), m->allUnlockedItems.end(),
                                   [&](const Item* u) { return need.itemRef && need.itemRef->Equals(u); });
            });
            if (all) highestAvailableRecipe = std::max(highestAvailableRecipe, static_cast<int>(i));
        }
    }
    Show(recipeSwapButtons.Get(), highestAvailableRecipe != 0);
}

void CompostHeap::SelectNextOutput(int indexAdd) {
    CheckRecipesAvailable();
    if (neededItemsPerCompostBag.empty()) return;
    const int n = currentIndex + indexAdd;
    // Forward past the last available recipe wraps to 0, back past 0 to the last.
    currentIndex = n > highestAvailableRecipe ? 0 : n < 0 ? highestAvailableRecipe : n;
    // For any step, currentIndex now lies between 0 and highestAvailableRecipe, which is itself an
    // index found in this list, so the lookup stays in range.
    const NeededItems& r = neededItemsPerCompostBag[static_cast<std::size_t>(currentIndex)];
    for (std::size_t i = 0; i < requirements.size(); ++i) {
        engine::Image* image = requirements[i].RequirementImagRef.Get();
        if (!image) {
            engine::Log::Error("Missing Requirement Display on index{0}", static_cast<int>(i));
            continue;
        }
        if (i < r.items.size()) {
            if (engine::RichText* t = requirements[i].RequirementTextRef.Get()) t->SetText(std::to_string(r.items[i].amountInStack));
            image->SetSprite(r.items[i].itemRef ? r.items[i].itemRef->displaySprite : nullptr);
            image->object().SetActive(true);
        } else {
            image->object().SetActive(false);
        }
    }
    if (engine::Image* out = OutputSprite.Get()) out->SetSprite(r.outputCompost ? r.outputCompost->displaySprite : nullptr);
    if (engine::RichText* t = OutputText.Get()) t->SetText(std::to_string(r.amountToCreate));
    compostType = currentIndex;
}

void CompostHeap::LockIn() {
    if (compostType < 0 || static_cast<std::size_t>(compostType) >= neededItemsPerCompostBag.size()) return;
    Manager* m = manager_ ? manager_.Get() : Manager::Find();
    const NeededItems& r = neededItemsPerCompostBag[static_cast<std::size_t>(compostType)];
    totalItemNumberNeeded = 0;
    for (const Manager::InventoryItem& need : r.items) {
        // Skipped entries are left out of the total too, since they are not requested and the wait
        // for them would not end. Amounts 3, 0 and 2 give a total of 5.
        if (need.amountInStack <= 0 || !need.itemRef) continue;
        if (m) m->RequestItemAtBuilding(need.itemRef, myRef.Get(), requestRef, need.amountInStack);
        totalItemNumberNeeded += need.amountInStack;
    }
    waitingForItems = true;
    if (BuildingRef* ref = myRef.Get()) ref->isPlaced = true;
    // The batch remembers its own recipe, because SelectNextOutput can still change compostType
    // while it runs.
    typeStarted = compostType;
    // The timer is set now but runs only once isProducing is on; progressMax keeps the full time
    // as the bar's divisor.
    produceTimer = progressMax = r.produceTime;
    Show(progressHolder.Get(), true);
    Show(normalUI.Get(), false);
    Show(lockinButton.Get(), false);
    itemsAdded.clear();
}

// Each ItemHeld counts as one unit: three of the same item become one stack of 3. The addedAnItem
// flag then makes OnFrame recount on its next waiting frame, so it need not do so on every frame.
void CompostHeap::AddMaterial(const std::vector<ItemHeld>& itemList) {
    for (const ItemHeld& held : itemList) {
        auto it = std::find_if(itemsAdded.begin(), itemsAdded.end(),
                               [&](const Manager::InventoryItem& s) { return s.itemRef && s.itemRef->Equals(held.item); });
        if (it != itemsAdded.end()) ++it->amountInStack;
        else itemsAdded.push_back(Manager::InventoryItem{held.item, 1, {}, {}});
        engine::Log::Error("Compost Add Items");
    }
    addedAnItem = true;
}

int CompostHeap::GetTotalItemsWithin() const {
    int total = 0;
    for (const Manager::InventoryItem& s : itemsAdded) total += s.amountInStack;
    return total;
}

void CompostHeap::SetPicture(std::size_t index) {
    engine::SpriteRenderer* r = spriteRenderer.Get();
    if (!r || compostHeapSprites.empty()) return;
    r->SetSprite(compostHeapSprites[std::min(index, compostHeapSprites.size() - 1)]);
}

void CompostHeap::OnFrame() {
    if (!waitingForItems) return;
    const float dt = engine::Time::delta();
    BuildingRef* ref = myRef.Get();
    engine::Image* progress = progressImageDisplay.Get();
    // A heap without a BuildingRef stays in this waiting phase, so the code past this block can
    // use ref without a check.
    if (!ref || !ref->isProducing) {
        waitTimer += dt;
        // setfill makes the bar's setup run once per phase. Each phase change clears it, so that
        // the next phase installs its own sprite and fill method.
        if (!setfill) {
            setfill = true;
            if (progress) {
                progress->SetSprite(waitingSprite);
                progress->SetType(engine::ImageType::Filled);
                progress->SetFillMethod(engine::FillMethod::Horizontal);
                progress->SetFillOrigin(engine::OriginHorizontal::Left);
            }
        }
        // The waiting bar loops: from -0.2 it stays empty for 0.2 s, fills over 1 s, holds full
        // until 1.4 s, then restarts.
        if (waitTimer <= kWaitHold) {
            if (progress) progress->SetFillAmount(std::clamp(waitTimer, 0.0f, kWaitFill));
        } else {
            waitTimer = kWaitRestart;
        }
        if (!addedAnItem) return;
        addedAnItem = false;
        const int t = GetTotalItemsWithin();
        const int n = totalItemNumberNeeded;
        // Everything in comes first, so a recipe of one item (or none) produces.
        if (t >= n) {
            SetPicture(compostHeapSprites.empty() ? 0 : compostHeapSprites.size() - 1);
            if (ref) {
                ref->productionStartTime = engine::Time::time();
                ref->isProducing = true;
            }
            setfill = false;
        } else if (t == 1) {
            SetPicture(1);
        } else if (t == 0) {
            SetPicture(0);
        } else {
            // Partial deliveries move through the middle pictures, and the last one is kept for a
            // complete set. With 6 pictures and 5 of 10 items, 0.5 * 3 + 1 = 2.5 gives picture 2;
            // 9 of 10 items give 3.7, so picture 3.
            const float share = std::clamp(static_cast<float>(t) / static_cast<float>(n), 0.0f, 1.0f);
            const int pictures = static_cast<int>(compostHeapSprites.size());
            SetPicture(static_cast<std::size_t>(std::floor(share * static_cast<float>(pictures - 3) + 1.0f)));
        }
        return;
    }
    produceTimer -= dt;
    if (!setfill) {
        setfill = true;
        if (progress) {
            progress->SetSprite(progressingSprite);
            progress->SetType(engine::ImageType::Filled);
            progress->SetFillMethod(engine::FillMethod::Radial360);
            progress->SetFillOrigin(engine::Origin360::Top);
        }
    }
    // With 5 s in all and 2 s left the bar stands at 0.6. A recipe time of 0 skips the division
    // and finishes on this same frame.
    if (progress && progressMax > 0.0f) progress->SetFillAmount((progressMax - produceTimer) / progressMax);
    if (produceTimer > 0.0f) return;
    waitingForItems = false;
    setfill = false;
    // The next batch then checks its count on its first waiting frame, before any delivery, so a
    // recipe that needs nothing starts at once.
    addedAnItem = true;
    const NeededItems& r = neededItemsPerCompostBag[static_cast<std::size_t>(typeStarted)];
    if (Manager* m = manager_ ? manager_.Get() : Manager::Find()) {
        const Vec3 at = transform().position();
        for (int i = 0; i < r.amountToCreate; ++i) {
            const Vec3 drop(at.x + engine::Random::Range(-kDropXSpread, kDropXSpread), at.y + engine::Random::Range(-kDropYBelow, 0.0f), at.z);
            m->SpawnItemWithBounce(0.0f, drop, engine::Random::Range(kDropHeightMin, kDropHeightMax), nullptr, r.outputCompost);
        }
    }
    itemsAdded.clear();
    SetPicture(0);
    ref->isProducing = false;
    Show(progressHolder.Get(), false);
    Show(normalUI.Get(), false);
    Show(lockinButton.Get(), true);
}

void CompostHeap::OnLateFrame() {
    const BuildingRef* ref = myRef.Get();
    if (!waitingForItems && !(ref && ref->isProducing)) return;
    engine::Transform* anti = antiScaleTransform.Get();
    if (!anti) return;
    const Vec3 s = transform().localScale();
    // The inverse cancels the heap's own scale: 0.5 by 2 becomes 2 by 0.5. A zero axis has no
    // inverse, so the previous scale is kept.
    if (s.x == 0.0f || s.y == 0.0f) return;
    anti->SetLocalScale(Vec3(1.0f / s.x, 1.0f / s.y, 1.0f));
}

void CompostHeap::EnableUI() {
    if (engine::RectTransform* c = canvasToEnable.Get()) c->object().SetActive(!c->object().activeSelf());
    CheckRecipesAvailable();
    DisableAllOtherSameUIs();
}

void CompostHeap::DisableAllOtherSameUIs() {
    for (CompostHeap* other : scene().FindAll<CompostHeap>()) {
        if (other == this) continue;
        if (engine::RectTransform* c = other->canvasToEnable.Get()) c->object().SetActive(false);
    }
}

// Spawns one item per counted unit at the heap's position, so a stack of 3 gives three drops.
// Clearing the list keeps a second call from dropping them again.
void CompostHeap::EjectMaterials() {
    Manager* m = manager_ ? manager_.Get() : Manager::Find();
    for (Manager::InventoryItem& s : itemsAdded) {
        while (s.amountInStack > 0) {
            if (m) m->SpawnItemWithBounce(0.0f, transform().position(), engine::Random::Range(kDropHeightMin, kDropHeightMax), nullptr, s.itemRef);
            --s.amountInStack;
        }
    }
    itemsAdded.clear();
}

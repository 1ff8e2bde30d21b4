/*
 * Turns one ingredient into one product at a time, for a count the player locks in, and drives the
 * recipe panel. Locking in requests the ingredient; delivery starts a timer, the timer's end fills
 * the machine, and a harvest drops the product and requests again while items remain. Four flags
 * carry this: producing is the player's lock, wasProducing an open batch, supplied an ingredient
 * inside, filled a product ready. Recipes for the building are gathered once into a shared list,
 * from which a machine takes those whose ingredient is unlocked. Restoring sets the saved state
 * first and starts the machine afterwards.
 */
#include "game/production/RecipeMachine.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/BuildingRef.h"
#include "game/save/SaveManager.h"
#include "game/world/AudioManager.h"

using engine::Vec3;

namespace {

constexpr float kRefusedDropBelow = 0.5f;
constexpr float kHarvestDropBelow = 0.35f;
constexpr float kDropHeightMin = 0.15f;
constexpr float kDropHeightMax = 0.25f;
constexpr float kBurstBelow = 0.35f;
constexpr float kBubblesAbove = 0.35f;
constexpr int kMaxCount = 99;
// The count background's horizontal offsets, locked and unlocked.
constexpr float kLockedInset = 20.0f;
constexpr float kUnlockedInset = 1.7f;

void Show(engine::SceneObject* ob, bool on) {
    if (ob) ob->SetActive(on);
}

// Compares the recipe by address, which works because CheckAllRecipes stores pointers to the
// entries inside each item's own list.
bool SameRecipe(const StoredRecipe& a, const StoredRecipe& b) {
    return a.itemHoldingRecipe == b.itemHoldingRecipe && a.recipeRef == b.recipeRef;
}

}  // namespace

// The lookup is kept once it succeeds and repeated on later calls while it fails, so callers have
// to cope with null.
Manager* RecipeMachine::TheManager() {
    if (!manager_) manager_ = Manager::Find();
    return manager_.Get();
}

void RecipeMachine::OnCreated() {
    if (!myRef) myRef = engine::Ref<BuildingRef>(object().GetComponent<BuildingRef>());
    RegisterOperation("SwapRecipe", &RecipeMachine::SwapRecipe);
    RegisterOperation("changeProduceAmount", &RecipeMachine::changeProduceAmount);
    RegisterOperation("StartProductionOfItemViaButton", &RecipeMachine::StartProductionOfItemViaButton);
}

void RecipeMachine::OnSceneStart() {
    // A machine that ExternalStart already brought up must not go through the start again.
    if (started) return;
    BaseStart();
    // A step of 0 leaves a count from 1 to 99 as it is and just writes it to both texts.
    changeProduceAmount(0);
}

void RecipeMachine::BaseStart() {
    CheckAllRecipes();
    SwapRecipe(0);
    // The first burst gets a random delay too, so machines started together do not puff in step.
    targetParticleTime = engine::Random::Range(kBurstMin, kBurstMax);
    started = true;
}

void RecipeMachine::CheckAllRecipes() {
    if (!SharedRecipesBuilt()) {
        std::vector<const Item*>& items = SaveManager::allLoadedItemsFromResources;
        // The item list is shared through SaveManager, so it is loaded from content only if nobody
        // has filled it yet.
        if (items.empty()) {
            const auto loaded = engine::Content::Shared().LoadAll<Item>("Items");
            items.assign(loaded.begin(), loaded.end());
        }
        const BuildingRef* ref = myRef.Get();
        const BuildingData* mine = ref ? ref->dataRef : nullptr;
        std::vector<StoredRecipe>& shared = SharedRecipes();
        for (const Item* item : items) {
            if (!item || !mine) continue;
            for (const Item::CraftingRecipe& r : item->recipes) {
                if (r.buildingUsedToCraft.get() != mine) continue;
                // Keeps a pointer into the item's recipes, so the items must stay loaded and their
                // recipe lists unchanged for as long as the shared list is used.
                shared.push_back(StoredRecipe{item, &r});
                // One entry per item: the first recipe made in this building wins, which lets the
                // rest of the code identify a recipe by its product.
                break;
            }
        }
        // Built by the first machine that knows its building, never again.
        SharedRecipesBuilt() = mine != nullptr;
    }
    CheckRecipes();
}

// Adds newly unlocked recipes to this machine's list. It is the ingredient that has to be
// unlocked, not the product. Entries are only appended here, so the selected and locked indexes
// keep pointing at the same recipes when something new is unlocked.
void RecipeMachine::CheckRecipes() {
    Manager* m = TheManager();
    if (!m) return;
    for (const StoredRecipe& s : SharedRecipes()) {
        const Item* ingredient = s.recipeRef ? s.recipeRef->requiredItem.get() : nullptr;
        if (!ingredient) continue;
        const bool unlocked = std::any_of(m->allUnlockedItems.begin(), m->allUnlockedItems.end(),
                                          [&](const Item* u) { return ingredient->Equals(u); });
        if (!unlocked) continue;
        // This runs on every SwapRecipe, so recipes already taken have to be skipped or they would
        // pile up.
        if (std::any_of(availableRecipes.begin(), availableRecipes.end(), [&](const StoredRecipe& a) { return SameRecipe(a, s); }))
            continue;
        availableRecipes.push_back(s);
    }
}

// Steps through the available recipes and wraps at both ends: with 4 recipes, +1 from index 3
// gives 4 and so 0, while -1 from index 0 gives 3. A direction of 0 reapplies the current index,
// which is how BaseStart fills the slots.
void RecipeMachine::SwapRecipe(int direction) {
    CheckRecipes();
    const int n = static_cast<int>(availableRecipes.size());
    // With nothing available the panel shows empty slots and no recipe.
    if (n == 0) {
        currentlySelectedRecipe = 0;
        recipe = StoredRecipe{};
        if (engine::Image* i = requirementSlot.Get()) i->SetSprite(nullptr);
        if (engine::Image* i = outputSlot.Get()) i->SetSprite(nullptr);
        return;
    }
    currentlySelectedRecipe += direction;
    if (currentlySelectedRecipe >= n) currentlySelectedRecipe = 0;
    if (currentlySelectedRecipe < 0) currentlySelectedRecipe = n - 1;
    recipe = availableRecipes[static_cast<std::size_t>(currentlySelectedRecipe)];
    const Item* ingredient = recipe.recipeRef->requiredItem.get();
    if (engine::Image* i = requirementSlot.Get()) i->SetSprite(ingredient ? ingredient->displaySprite : nullptr);
    if (engine::Image* i = outputSlot.Get()) i->SetSprite(recipe.itemHoldingRecipe->displaySprite);
}

void RecipeMachine::ShowCount(engine::RichText* text, int count) {
    if (text) text->SetText(engine::Format("x{0}", count));
}

// Wraps between 1 and 99 without carrying the excess over: 97 plus 5 is 102 and becomes 1, while 3
// minus 5 is -2 and becomes 99.
void RecipeMachine::changeProduceAmount(int direction) {
    playerSetItemProductionCount += direction;
    if (playerSetItemProductionCount <= 0) playerSetItemProductionCount = kMaxCount;
    if (playerSetItemProductionCount > kMaxCount) playerSetItemProductionCount = 1;
    ShowCount(produceText.Get(), playerSetItemProductionCount);
    ShowCount(produceOverlayText.Get(), playerSetItemProductionCount);
}

// Puts the panel in its locked or unlocked look. It changes no production flag, so callers set
// producing themselves.
void RecipeMachine::ForceUIStuff(bool locked) {
    Show(processingRotation.Get(), locked);
    const engine::Color arrow = locked ? arrowColorDark : arrowColorNorm;
    if (engine::Image* a = arrowUI.Get()) a->SetColor(arrow);
    if (engine::RichText* t = produceText.Get()) {
        t->SetColor(arrow);
        ShowCount(t, playerSetItemProductionCount);
        t->object().SetActive(!locked);
    }
    if (engine::RichText* t = produceOverlayText.Get()) {
        // While locked the overlay shows what is still to be made; otherwise it follows the
        // player's chosen count.
        ShowCount(t, locked ? amountOfItemsToProduce : playerSetItemProductionCount);
        t->object().SetActive(locked);
    }
    for (engine::SceneObject* b : {minusButton.Get(), plusButton.Get(), minus5Button.Get(), plus5Button.Get()}) Show(b, !locked);
    if (engine::RectTransform* bg = producesAmountBackground.Get()) {
        const float inset = locked ? kLockedInset : kUnlockedInset;
        // The same inset goes on both sides with opposite signs, so the background stays centred:
        // locked, 20 comes off the left and 20 off the right. The y offsets are kept.
        bg->SetOffsetMin(engine::Vec2(inset, bg->offsetMin().y));
        bg->SetOffsetMax(engine::Vec2(-inset, bg->offsetMax().y));
    }
    if (engine::Button* b = nextButtonComp.Get()) b->SetInteractable(!locked);
    if (engine::Button* b = prevButtonComp.Get()) b->SetInteractable(!locked);
    if (engine::Image* box = lockInButton.Get()) {
        // Needs two sprites in the Manager's list: index 0 for unlocked, index 1 for locked.
        if (Manager* m = TheManager()) box->SetSprite(m->focusButtonCheckBoxes[locked ? 1 : 0]);
    }
}

// Plays a sound that tells whether the machine is in use, then toggles the panel. Opening it
// closes the other panels of its kind; closing it leaves them alone.
void RecipeMachine::EnableUI() {
    AudioManager* audio = AudioManager::instance();
    if (producing || filled) {
        if (audio) audio->PlayAudio_SoundEffect(audio->keg_Sloshy, AudioManager::kKegSloshy.volume, AudioManager::kKegSloshy.type, &object());
        const BuildingRef* ref = myRef.Get();
        if (ref && ref->isProducing && internalProduce) KegSplatter(transform().position(), internalProduce->usableColor);
    } else if (audio) {
        audio->PlayAudio_SoundEffect(audio->keg_Empty, AudioManager::kKegEmpty.volume, AudioManager::kKegEmpty.type, &object());
    }
    engine::SceneObject* panel = recipeSelectUI.Get();
    if (!panel) return;
    panel->SetActive(!panel->activeSelf());
    if (panel->activeSelf()) DisableAllOtherSameUIs();
}

// Toggles the player's lock. Unlocking does not cancel an open batch: wasProducing stays set, and
// the batch can still fill and be harvested.
void RecipeMachine::StartProductionOfItemViaButton() {
    // Nothing to lock in while no recipe is available.
    if (!producing && availableRecipes.empty()) return;
    producing = !producing;
    if (!producing) {
        // The product is forgotten only when no batch is open, since a running one still needs it
        // for its colour and for the harvest.
        if (!wasProducing) internalProduce = nullptr;
        ForceUIStuff(false);
        return;
    }
    // Each lock-in starts again from the chosen count, whatever was left from an earlier one.
    amountOfItemsToProduce = playerSetItemProductionCount;
    ForceUIStuff(true);
    // An open batch already has its request or its ingredient, so locking again must not request a
    // second one. A recipe picked in between takes over at the next harvest, through
    // CreateLockedRecipe.
    if (wasProducing) {
        if (supplied) StartEffects();
    } else {
        CreateLockedRecipe();
        // Has to come before StartProduce, which requests the requiredItemRef set here.
        SetProduceItem(lockedRecipe);
        StartProduce();
    }
    // Toggles the panel, so locking in from the open panel closes it.
    EnableUI();
}

void RecipeMachine::CreateLockedRecipe() {
    if (!recipe.itemHoldingRecipe) return;
    // Equal products mean the same recipe, so the locked copy and its index are replaced only when
    // the product differs.
    if (!lockedRecipe.itemHoldingRecipe || !lockedRecipe.itemHoldingRecipe->Equals(recipe.itemHoldingRecipe)) {
        lockedRecipe = recipe;
        currentlyLockedRecipe = currentlySelectedRecipe;
    }
}

void RecipeMachine::SetProduceItem(const StoredRecipe& r) {
    producedItemRef = r.itemHoldingRecipe;
    requiredItemRef = r.recipeRef ? r.recipeRef->requiredItem.get() : nullptr;
    iconOfItemToProduce = producedItemRef ? producedItemRef->displaySprite : nullptr;
    if (engine::Image* icon = popupIcon.Get()) icon->SetSprite(iconOfItemToProduce);
}

// Requests a single ingredient, whatever the count; Harvest calls this again for the next one.
void RecipeMachine::StartProduce() {
    if (Manager* m = TheManager()) m->RequestItemAtBuilding(requiredItemRef, myRef.Get(), request, 1);
    wasProducing = true;
}

// Takes a delivery. Items that are not the locked recipe's ingredient are dropped back below the
// machine, and production starts only if nothing was refused. With no locked recipe everything is
// refused.
void RecipeMachine::AddedTheItemToTheBuilding(const std::vector<ItemHeld>& itemList) {
    Manager* m = TheManager();
    const Item* wanted = lockedRecipe.recipeRef ? lockedRecipe.recipeRef->requiredItem.get() : nullptr;
    bool refused = false;
    const Vec3 at = transform().position();
    for (const ItemHeld& held : itemList) {
        if (wanted && wanted->Equals(held.item)) {
            engine::Log::Info("{0} takes {1}", object().name(), held.item->Id);
            continue;
        }
        refused = true;
        engine::SceneObject* back = m ? m->SpawnItem(Vec3(at.x, at.y - kRefusedDropBelow, at.z), nullptr, held.item) : nullptr;
        if (back && Policy().tagRefusedForCarry) back->SetTag("Carry");
    }
    if (refused) return;
    // The request is met, and an empty one in its place lets OnFrame get past its itemRef check
    // and run the timer.
    request = std::make_shared<Manager::RequestedItem>();
    supplied = true;
    SetProduceItem(lockedRecipe);
    if (BuildingRef* ref = myRef.Get()) ref->StartProduction();
    juiceTime = lockedRecipe.recipeRef ? lockedRecipe.recipeRef->productionTime : 0.0f;
    // Counted at delivery, not at harvest. With a count of 3 this leaves 2 while the first is
    // being made; with a count of 1 it leaves 0, and CheckFilled then releases the lock as soon as
    // the product is ready.
    amountOfItemsToProduce -= 1;
    ShowCount(produceOverlayText.Get(), amountOfItemsToProduce);
    StartEffects();
    internalProduce = producedItemRef;
}

// Runs the timer of a supplied batch. While a request still holds an item the machine is waiting
// for its ingredient, and nothing advances.
void RecipeMachine::OnFrame() {
    if (!producing && !wasProducing) return;
    if (!request) request = std::make_shared<Manager::RequestedItem>();
    if (request->itemRef) return;
    CheckFilled();
    if (filled || !supplied) return;
    const float dt = engine::Time::delta();
    timer += dt;
    // The time left: with a juiceTime of 5 and 2 seconds gone it is 3.
    currentProductionTimer = juiceTime - timer;
    if (timer >= juiceTime) {
        timer = 0.0f;
        // The popup appears on the next frame, when CheckFilled sees the change; wasProducing is
        // still set, so that frame does reach it.
        filled = true;
        if (BuildingRef* ref = myRef.Get()) ref->isProducing = false;
        return;
    }
    if (!Policy().steamEffects) Bursts(dt);
}

void RecipeMachine::Bursts(float dt) {
    particleTimer += dt;
    // Without a product there is no colour to use. The timer keeps growing meanwhile, so a burst
    // that is due comes as soon as there is one.
    if (particleTimer < targetParticleTime || !internalProduce) return;
    particleTimer = 0.0f;
    targetParticleTime = engine::Random::Range(kBurstMin, kBurstMax);
    const float r = engine::Random::value();
    const Vec3 at = transform().position();
    const engine::Color c = internalProduce->usableColor;
    // One draw picks the effect: below 0.4 splatter, from 0.4 to 0.8 bubbles, above that both, so
    // about 40, 40 and 20 percent.
    if (r < 0.4f) {
        KegSplatter(at, c);
    } else if (r < 0.8f) {
        KegBubbles(at, c);
    } else {
        KegSplatter(at, c);
        KegBubbles(at, c);
    }
}

void RecipeMachine::KegSplatter(Vec3 pos, engine::Color color) {
    Manager* m = TheManager();
    if (!m) return;
    const int count = engine::Random::value() <= 0.5f ? 3 : 5;
    m->EmitParticles(m->particle_kegSplatter.Get(), count, Vec3(pos.x, pos.y - kBurstBelow, pos.z), color, color);
}

void RecipeMachine::KegBubbles(Vec3 pos, engine::Color color) {
    Manager* m = TheManager();
    if (!m) return;
    const int count = engine::Random::value() <= 0.5f ? 5 : 7;
    m->EmitParticles(m->particle_kegBubbles.Get(), count, Vec3(pos.x, pos.y + kBubblesAbove, pos.z), color, color);
}

// Acts only when filled differs from the state last shown, which makes it cheap to call every
// frame and keeps the unlocking below to once per fill.
void RecipeMachine::CheckFilled() {
    if (filled == currentFill) return;
    currentFill = filled;
    if (!filled) {
        Show(popupMain.Get(), false);
        return;
    }
    Show(popupMain.Get(), true);
    StopEffects();
    SetProducingAnim(false);
    // The last item of the count is ready, so the panel is released before the harvest.
    if (amountOfItemsToProduce <= 0) {
        ForceUIStuff(false);
        producing = false;
    }
}

// Drops the finished product and either opens the next batch or ends the run. The product is read
// first because the state behind it is cleared before the next request.
void RecipeMachine::Harvest() {
    const Item* product = internalProduce;
    if (!product) {
        engine::Log::Error(Policy().missingProductLog);
        product = producedItemRef;
    }
    if (product) {
        if (Manager* m = TheManager()) {
            const Vec3 at = transform().position();
            m->SpawnItemWithBounce(0.0f, Vec3(at.x, at.y - kHarvestDropBelow, at.z),
                                   engine::Random::Range(kDropHeightMin, kDropHeightMax), nullptr, product);
        }
    }
    filled = false;
    internalProduce = nullptr;
    supplied = false;
    if (amountOfItemsToProduce > 0 && producing) {
        // Picks up a recipe the player chose since the last lock, before the next ingredient is
        // requested.
        CreateLockedRecipe();
        if (lockedRecipe.recipeRef && lockedRecipe.recipeRef->requiredItem.get()) {
            SetProduceItem(lockedRecipe);
            StartProduce();
        } else {
            wasProducing = false;
            if (Policy().kegHarvest) ForceUIStuff(producing);
        }
    } else {
        if (Policy().kegHarvest) producing = false;
        wasProducing = false;
    }
    StopSteam();
    // Hides the popup now: OnFrame would not get to it, since it returns early both for an idle
    // machine and for one with a pending request.
    CheckFilled();
}

// Gives the anti-scale transform the inverse of this machine's scale, so that a child keeps its
// size while the machine squashes: a scale of 1.25 gives 0.8, and the two multiply to 1. A zero
// scale is skipped, as it has no inverse.
void RecipeMachine::OnLateFrame() {
    if (!((producing && wasProducing) || filled || supplied)) return;
    engine::Transform* anti = antiScaleTransform.Get();
    if (!anti) return;
    const Vec3 s = transform().localScale();
    if (s.x == 0.0f || s.y == 0.0f) return;
    anti->SetLocalScale(Vec3(1.0f / s.x, 1.0f / s.y, 1.0f));
}

// Finds saved recipes by product id. The search covers the shared list, so a recipe is found even
// if its ingredient is not unlocked, but the index moves only if the recipe is also available. An
// empty id gives an empty recipe and leaves the index alone.
void RecipeMachine::RestoreRecipes(std::string_view lockedId, std::string_view selectedId) {
    auto find = [&](std::string_view id, int& index) {
        StoredRecipe found;
        if (id.empty()) return found;
        for (const StoredRecipe& s : SharedRecipes())
            if (s.itemHoldingRecipe && s.itemHoldingRecipe->Id == id) found = s;
        for (std::size_t i = 0; i < availableRecipes.size(); ++i)
            if (SameRecipe(availableRecipes[i], found)) index = static_cast<int>(i);
        return found;
    };
    lockedRecipe = find(lockedId, currentlyLockedRecipe);
    // The index matters more than the recipe here: SwapRecipe(0) in BaseStart sets recipe again
    // from currentlySelectedRecipe.
    recipe = find(selectedId, currentlySelectedRecipe);
}

// Starts a machine whose state was just restored. CheckFilled and the resume step can both clear
// producing, so the building's isProducing is worked out last.
void RecipeMachine::ExternalStart() {
    BaseStart();
    ForceUIStuff(producing);
    CheckFilled();
    StartProductionOfItemAtStart();
    if (BuildingRef* ref = myRef.Get()) ref->isProducing = supplied && !filled && (producing || wasProducing);
}

void RecipeMachine::StartProductionOfItemAtStart() {
    if (!producing && !wasProducing && !supplied) return;
    // Falls back step by step when the save named no product: the item last set, then the locked
    // recipe's, then the selected one's.
    if (!internalProduce) {
        internalProduce = producedItemRef ? producedItemRef
                          : lockedRecipe.itemHoldingRecipe ? lockedRecipe.itemHoldingRecipe
                                                           : recipe.itemHoldingRecipe;
    }
    // Nothing tells what was being made, so the lock is given up instead of resuming without a
    // product.
    if (!internalProduce) {
        producing = false;
        if (Policy().restoreClearsAll) {
            supplied = false;
            wasProducing = false;
        }
        ForceUIStuff(false);
        return;
    }
    SetProduceItem(lockedRecipe);
    // Overrides the icon SetProduceItem just set, because the restored product may not be the
    // locked recipe's.
    if (engine::Image* icon = popupIcon.Get()) icon->SetSprite(internalProduce->displaySprite);
    // A batch with its ingredient inside carries on from the saved timer; otherwise the ingredient
    // is requested again, as the request itself is not saved.
    if (wasProducing && supplied) {
        if (Policy().steamEffects) StartEffects();
    } else {
        StartProduce();
    }
}

// Drops what the machine holds: the product if it is full, else the ingredient if one was
// supplied. Clearing both flags keeps a second call from dropping it again.
void RecipeMachine::EjectContents() {
    Manager* m = TheManager();
    if (!m) return;
    const Item* drop = nullptr;
    if (filled) drop = internalProduce ? internalProduce : producedItemRef;
    else if (supplied) drop = requiredItemRef;
    if (!drop) return;
    m->SpawnItemWithBounce(0.0f, transform().position(), engine::Random::Range(kDropHeightMin, kDropHeightMax), nullptr, drop);
    filled = false;
    supplied = false;
}

namespace {
std::string ProductId(const std::vector<StoredRecipe>& list, int index) {
    // An index outside the list gives an empty id, which RestoreRecipes reads as no recipe.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return std::string();
    const Item* product = list[static_cast<std::size_t>(index)].itemHoldingRecipe;
    return product ? product->Id : std::string();
}
}  // namespace

void RecipeMachine::SaveInto(SaveRecords::SaveBuildingInfo& info) const {
    info.special_FillTimer = timer;
    info.special_Filled = filled;
    info.special_KegLockedForProduction = producing;
    info.special_PlayerSetProduceCount = playerSetItemProductionCount;
    info.special_RemainingProduceCount = amountOfItemsToProduce;
    info.special_WasProducing = wasProducing;
    info.special_TargetFillTime = juiceTime;
    info.internalItemID = internalProduce ? internalProduce->Id : std::string();
    info.special_wassupplied = supplied;
    // Saved as product ids, not indexes, because the order of availableRecipes depends on when
    // things were unlocked and can differ after loading.
    info.special_lockedItemHoldingRecipe = ProductId(availableRecipes, currentlyLockedRecipe);
    info.special_producingItemHoldingRecipe = ProductId(availableRecipes, currentlySelectedRecipe);
}

// The order counts: the flags and the timer come first, then the recipe lists, which
// RestoreRecipes searches, and ExternalStart last, since it acts on all of them.
void RecipeMachine::RestoreFrom(const SaveRecords::SaveBuildingInfo& info) {
    timer = info.special_FillTimer;
    filled = info.special_Filled;
    producing = info.special_KegLockedForProduction;
    playerSetItemProductionCount = info.special_PlayerSetProduceCount;
    amountOfItemsToProduce = info.special_RemainingProduceCount;
    wasProducing = info.special_WasProducing;
    juiceTime = info.special_TargetFillTime;
    supplied = info.special_wassupplied;
    const std::string id = info.internalItemID.value_or(std::string());
    internalProduce = id.empty() ? nullptr : engine::Content::Shared().FindById<Item>("Items", id);
    CheckAllRecipes();
    RestoreRecipes(info.special_lockedItemHoldingRecipe.value_or(std::string()),
                   info.special_producingItemHoldingRecipe.value_or(std::string()));
    ExternalStart();
}

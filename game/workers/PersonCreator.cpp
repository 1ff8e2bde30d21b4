/*
 * Turns gear and a resource into new workers at a building. Locking in a kind fixes what is
 * requested; deliveries come in through AddMaterial, and the idle frame step compares the counts
 * with the need and starts production once both sides are met. Production then runs a timer,
 * builds a paused worker under a moving claw and lets it go after a short dangle, which also drops
 * the lock. producingLittleGuy and guyCreated pick the stage, so they must change in step with the
 * stacks and the selected kind. Unlocking throws delivered material back onto the farm.
 */
#include "game/workers/PersonCreator.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "game/farm/BuildingRef.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/Journal.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/Translator.h"
#include "game/save/SaveManager.h"
#include "game/shared/Item.h"
#include "game/shared/LittleGuyRequirements.h"
#include "game/workers/LittleGuy.h"
#include "game/world/AudioManager.h"

namespace {

constexpr const char* kEjectMaterials = "EjectMaterials";
constexpr float kDropHeightMin = 0.15f;
constexpr float kDropHeightMax = 0.25f;
constexpr float kSinOffsetRange = 10.0f;
constexpr float kHeadStiffness = 85.0f;
constexpr float kHeadDamping = 4.75f;
constexpr float kHeadThreshold = 0.01f;
constexpr float kHeadStep = 0.02f;
// The minus sign turns the head against the claw's travel: a claw step of 0.001 in x hands the
// spring 0.001 * -6037.5 = -6.0375.
constexpr float kHeadSwing = -5250.0f * 1.15f;
constexpr float kReachedSq = 1e-10f;
constexpr float kErrorY = 17.5f;
constexpr float kErrorYInverted = -23.0f;
constexpr float kPanelYInverted = -72.5f;
constexpr const char* kHovering = "Hovering";
constexpr const char* kDefault = "Default";

// A side can name an item while its stack is still zero, as it does right after a lock-in; that
// does not count as holding.
bool Holds(const Manager::InventoryItem& side) { return side.itemRef && side.amountInStack >= 1; }

bool SameItem(const Item* a, const Item* b) { return a && b && a->Id == b->Id; }

const char* NameOf(const Item* item) { return item ? item->itemName.c_str() : "null"; }

void SetActive(engine::SceneObject* ob, bool active) {
    if (ob && ob->activeSelf() != active) ob->SetActive(active);
}

bool ActiveSelf(const engine::SceneObject* ob) { return ob && ob->activeSelf(); }

void SetLocalY(engine::SceneObject* ob, float y) {
    if (!ob) return;
    engine::Transform& t = ob->transform();
    const engine::Vec3 p = t.localPosition();
    t.SetLocalPosition(engine::Vec3(p.x, y, p.z));
}

engine::Vec3 FlipY(engine::Vec3 v) { return engine::Vec3(v.x, -v.y, v.z); }

void ShowSprite(engine::Image* image, const Item* item) {
    if (image && item) image->SetSprite(item->displaySprite);
}

}  // namespace

// Looks the Manager up when the stored Ref is empty, then keeps it. IsUnlocked, CheckLockedIn and
// the idle frame step read the stored Ref directly, so a call here has to come first for them to
// see it.
Manager* PersonCreator::TheManager() {
    if (Manager* m = manager.Get()) return m;
    Manager* m = Manager::Find();
    if (m) manager = engine::Ref<Manager>(m);
    return m;
}

void PersonCreator::OnCreated() {
    RegisterOperation(kEjectMaterials, &PersonCreator::EjectMaterials);
    // The panel's controls.
    RegisterOperation("SelectNextGuy", &PersonCreator::SelectNextGuy);
    RegisterOperation("LockIn", &PersonCreator::LockIn);
    RegisterOperation("Eject", &PersonCreator::Eject);
}

void PersonCreator::OnSceneStart() {
    if (!allTypesOfGuys.empty()) {
        currentGuyIndex = 0;
        currentGuyType = allTypesOfGuys.front();
    }
    DisplayGuyInfo();
    if (!myRef) myRef = engine::Ref<BuildingRef>(object().GetComponent<BuildingRef>());
    sinHoverOffset = engine::Random::Range(-kSinOffsetRange, kSinOffsetRange);
    CheckAvailableRecipes();
    invertUI = CheckUIPositioning();
}

// ---------------------------------------------------------------- kinds on offer

int PersonCreator::GetPersonCost(int count, int baseCost) {
    // Base cost for a count of 0 or 1, then a rising curve with a small sine wobble. With baseCost
    // 10 and count 2: 1.48 + 1.17 + 3.33 + 10 = 15.98, rounded up to 16; count 5 gives 24.28, so
    // 25.
    if (count < 2) return baseCost;
    const float n = static_cast<float>(count);
    const float b = static_cast<float>(baseCost);
    const float cost = 1.5f * std::sin(0.7f * n) + std::pow(1.08f, n) + b / 3.0f * (n - 1.0f) + b;
    return static_cast<int>(std::ceil(cost));
}

// Answers no while no Manager is stored, which is why CheckAvailableRecipes calls TheManager
// first.
bool PersonCreator::IsUnlocked(const Item* item) const {
    const Manager* m = manager.Get();
    if (!item || !m) return false;
    for (const Item* unlocked : m->allUnlockedItems) {
        if (SameItem(unlocked, item)) return true;
    }
    return false;
}

// Rebuilt from scratch on each call, because items can be unlocked between calls. The list holds
// indexes into allTypesOfGuys, not kinds, and stays empty if nothing is unlocked.
void PersonCreator::CheckAvailableRecipes() {
    TheManager();
    availableRecipes.clear();
    for (std::size_t i = 0; i < allTypesOfGuys.size(); ++i) {
        const LittleGuyRequirements* type = allTypesOfGuys[i];
        if (!type || !IsUnlocked(type->itemTypeRequired.get())) continue;
        // A kind listed twice counts at its first place.
        std::size_t first = 0;
        while (allTypesOfGuys[first] != type) ++first;
        // The search ends at i at the latest. For kinds A, B, A this stores 0, 1, 0, so the
        // selected index is one that SelectNextGuy can find again.
        availableRecipes.push_back(static_cast<int>(first));
    }
}

// Steps through unlocked kinds and wraps at both ends; it does nothing while locked in, since the
// requests are for the locked kind. With recipes {0, 2, 5} and current index 2, +1 selects 5,
// another +1 wraps to 0, and -1 from there goes to 5.
void PersonCreator::SelectNextGuy(int addAmount) {
    if (lockedIn) return;
    CheckAvailableRecipes();
    if (availableRecipes.empty()) return;
    const int count = static_cast<int>(availableRecipes.size());
    int p = -1;
    for (int i = 0; i < count; ++i) {
        if (availableRecipes[static_cast<std::size_t>(i)] == currentGuyIndex) {
            p = i;
            break;
        }
    }
    int next = p < 0 ? addAmount : p + addAmount;
    if (next >= count) next = 0;
    if (next < 0) next = count - 1;
    currentGuyIndex = availableRecipes[static_cast<std::size_t>(next)];
    currentGuyType = allTypesOfGuys[static_cast<std::size_t>(currentGuyIndex)];
    DisplayGuyInfo();
}

// Without a kind or its resource the method stops after the gear pictures, and the panel keeps
// what it last showed. The gear pictures wait until the left side names an item, which LockIn
// sets.
void PersonCreator::DisplayGuyInfo() {
    if (leftSideRequirement.itemRef) {
        ShowSprite(leftSideDisplay.Get(), gearItemRef);
        ShowSprite(leftSideProgress.Get(), gearItemRef);
    }
    const LittleGuyRequirements* type = currentGuyType;
    const Item* resource = type ? type->itemTypeRequired.get() : nullptr;
    if (!resource) return;
    ShowSprite(rightSideDisplay.Get(), resource);
    ShowSprite(rightSideProgress.Get(), resource);
    if (engine::Image* person = personDisplay.Get()) person->SetColor(type->littleGuyColor);
    const std::string carry = std::to_string(type->carryAmount);
    const std::string speed = engine::FormatG7(type->walkSpeed * 10.0f);
    if (engine::RichText* t = carryText.Get()) t->SetText(": " + carry);
    if (engine::RichText* t = speedText.Get()) t->SetText(": " + speed);
    if (Translator* t = carryTranslate.Get()) {
        t->appendedString = " " + carry;
        t->ReloadKey();
    }
    if (Translator* t = speedTranslate.Get()) {
        t->appendedString = " " + speed;
        t->ReloadKey();
    }
}

// ---------------------------------------------------------------- lock-in

void PersonCreator::CheckLockedIn() {
    const Manager* m = manager.Get();
    engine::Image* button = lockInButtonImage.Get();
    if (m && button) button->SetSprite(m->focusButtonCheckBoxes[lockedIn ? 1 : 0]);
}

void PersonCreator::ShowLockInHover(const char* text) {
    ButtonHover* hover = lockInHover.Get();
    if (!hover) return;
    hover->hoverText = text;
    Manager* m = manager.Get();
    if (!m) return;
    m->dp_currentDescription = text;
    m->dp_InWorldPos = hover->transform().position();
    m->dp_descriptionPopupActive = true;
    m->dp_set = false;
    m->DP_ForceSide(Manager::DPForceSide::Bottom);
}

// Toggles the lock. Locking fixes the kind, works out the amounts and asks the Manager for both
// materials; unlocking throws out what has arrived and clears the kind. A lock without a kind is
// refused before anything changes, so SelectedGuyType can be used without a check in the locking
// branch.
void PersonCreator::LockIn() {
    Manager* m = TheManager();
    if (!lockedIn && !currentGuyType) {
        engine::Log::Error("LockIn() : no worker kind to lock in on {0}", object().name());
        return;
    }
    lockedIn = !lockedIn;
    CheckLockedIn();
    if (lockedIn) {
        EnableUINoNotif();
        DisableAllOtherSameUIs();
        ShowLockInHover(kEjectText);
        SelectedGuyType = currentGuyType;
        resourceItemRef = SelectedGuyType->itemTypeRequired.get();
        // Leftovers of another resource are moved out before the side gets its new item; otherwise
        // their count would be taken for the new resource. Leftovers of the same resource stay and
        // count.
        if (Holds(rightSideRequirement) && !SameItem(rightSideRequirement.itemRef, resourceItemRef)) Eject();

        const int workers = m ? static_cast<int>(m->littleGuys.size()) : 0;
        // The price rises with the workers already on the farm and is fixed at lock-in, so workers
        // made elsewhere meanwhile do not change it.
        requiredResourceAmount = GetPersonCost(workers, SelectedGuyType->resourceQuantityRequired);
        if (m) m->RequestItemAtBuilding(resourceItemRef, myRef.Get(), rightRequest, requiredResourceAmount);
        rightSideRequirement.itemRef = resourceItemRef;
        rightSideNeeded = requiredResourceAmount;
        if (m) m->RequestItemAtBuilding(gearItemRef, myRef.Get(), leftRequest, SelectedGuyType->gearAmountRequired);
        leftSideRequirement.itemRef = gearItemRef;
        leftSideNeeded = SelectedGuyType->gearAmountRequired;

        // The first lock-in is recorded and saved once; UpdateHints checks the flag, so the
        // production hint does not come up again.
        if (m && !m->startedProductionOfFellaCreator) {
            m->startedProductionOfFellaCreator = true;
            SaveManager::DoSave(SaveManager::SaveType::Menu, false);
        }
        if (ActiveSelf(popupStartProductionTutorial.Get())) {
            for (PersonCreator* creator : scene().FindAll<PersonCreator>(true))
                SetActive(creator->popupStartProductionTutorial.Get(), false);
        }
        return;
    }
    if (engine::RichText* t = leftProgressText.Get()) t->object().SetActive(false);
    SetActive(leftCheckMark.Get(), false);
    SetActive(rightCheckMark.Get(), false);
    if (engine::RichText* t = rightProgressText.Get()) t->object().SetActive(false);
    if (engine::RichText* t = rightProgressTextShadow.Get()) t->object().SetActive(false);
    ShowLockInHover(kLockInText);
    EjectAllMaterials();
    SelectedGuyType = nullptr;
    // Whatever arrived, nothing is asked for any more: no stale missing-item text.
    leftRequest.reset();
    rightRequest.reset();
    // EjectAllMaterials returns before its own resets when both sides are empty, so unlocking
    // ahead of the first delivery depends on doing them here.
    CheckForMissing(nullptr, nullptr);
}

// ---------------------------------------------------------------- the frame

void PersonCreator::OnFrame() {
    if (producingLittleGuy) {
        ProductionHandler(engine::Time::delta());
    } else {
        NonProductionHandler();
    }
}

void PersonCreator::NonProductionHandler() {
    if (SelectedGuyType && requirementParent && !requirementParent->activeSelf()) requirementParent->SetActive(true);
    if (!lockedIn && hovered && ActiveSelf(ejectButton.Get()) && !Holds(rightSideRequirement))
        ejectButton->SetActive(false);
    if (hovered) SetActive(nonLockedParent.Get(), !lockedIn);

    if (lockedIn) {
        const int gear = leftSideRequirement.amountInStack;
        const int resource = rightSideRequirement.amountInStack;
        const std::string progress = std::to_string(resource) + "/" + std::to_string(requiredResourceAmount);
        for (engine::RichText* t : {rightProgressText.Get(), rightProgressTextShadow.Get()}) {
            if (t && t->text() != progress) t->SetText(progress);
        }
        const int gearNeeded = SelectedGuyType ? SelectedGuyType->gearAmountRequired : leftSideNeeded;
        if (engine::Image* fill = leftSideProgress.Get())
            fill->SetFillAmount(gearNeeded > 0 ? static_cast<float>(gear) / static_cast<float>(gearNeeded) : 1.0f);
        if (engine::Image* fill = rightSideProgress.Get())
            fill->SetFillAmount(requiredResourceAmount > 0
                                    ? static_cast<float>(resource) / static_cast<float>(requiredResourceAmount)
                                    : 1.0f);
        // At least, not exactly: more may arrive than was asked for, and StartProduction hands the
        // surplus back.
        const bool gearDone = gear >= gearNeeded;
        const bool resourceDone = resource >= requiredResourceAmount;
        SetActive(leftCheckMark.Get(), gearDone);
        for (engine::RichText* t : {rightProgressText.Get(), rightProgressTextShadow.Get()}) {
            if (t) SetActive(&t->object(), !resourceDone);
        }
        SetActive(rightCheckMark.Get(), resourceDone);
        if (gearDone && resourceDone) StartProduction();
    } else {
        SetActive(leftCheckMark.Get(), false);
        SetActive(rightCheckMark.Get(), false);
        EjectAllMaterials();
    }

    if (engine::Transform* bob = requirementSinHolder.Get())
        bob->SetLocalPosition(engine::Vec3(0.0f, std::sin(engine::Time::time() - sinHoverOffset), 0.0f));
    if (Manager* m = manager.Get()) UpdateHints(*m, engine::Time::delta());
}

// Each timer runs while its hint is hidden and its flag unset. It restarts from zero when the hint
// appears, so a hint closed without the flag being set returns after the full wait.
void PersonCreator::UpdateHints(Manager& m, float delta) {
    if (!m.interactedWithFellaCreator) {
        if (engine::SceneObject* hint = mousePopupTutorial.Get(); hint && !hint->activeSelf()) {
            mousePopupTimer += delta;
            if (mousePopupTimer >= kMousePopupSeconds) {
                mousePopupTimer = 0.0f;
                hint->SetActive(true);
            }
        }
    }
    if (!m.startedProductionOfFellaCreator) {
        if (engine::SceneObject* hint = popupStartProductionTutorial.Get(); hint && !hint->activeSelf()) {
            popupStartProductionTimer += delta;
            if (popupStartProductionTimer > kStartProductionPopupSeconds) {
                popupStartProductionTimer = 0.0f;
                hint->SetActive(true);
            }
        }
    }
}

void PersonCreator::StartProduction() {
    // What arrived beyond the need goes back to the farm (and so to storage), not into the worker.
    const int gearNeeded = SelectedGuyType ? SelectedGuyType->gearAmountRequired : leftSideNeeded;
    // With a need of 5 and 7 delivered, i runs over 5 and 6 and two items go back. This must
    // precede the zeroing below, after which the surplus could not be counted.
    for (int i = gearNeeded; i < leftSideRequirement.amountInStack; ++i) DropItem(leftSideRequirement.itemRef);
    for (int i = requiredResourceAmount; i < rightSideRequirement.amountInStack; ++i) DropItem(rightSideRequirement.itemRef);
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetSprite(filledSprite);
    producingLittleGuy = true;
    productionTime = SelectedGuyType ? SelectedGuyType->timeToProduce : productionTime;
    if (BuildingRef* b = myRef.Get()) b->StartProduction();
    leftSideRequirement.amountInStack = 0;
    rightSideRequirement.amountInStack = 0;
    CheckForMissing(nullptr, nullptr);
}

// Has two stages, split by guyCreated. First the timer runs up to productionTime and MakeWorker
// builds the worker; then the claw carries it to kClawEnd, lets it dangle, and ReleaseWorker ends
// production.
void PersonCreator::ProductionHandler(float delta) {
    if (!guyCreated) {
        produceTimer += delta;
        // Repeated on each frame of the timer, because HoverCheck can switch the requirements back
        // on meanwhile.
        SetActive(nonLockedParent.Get(), false);
        SetActive(ejectButton.Get(), false);
        SetActive(requirementParent.Get(), false);
        if (engine::Image* button = lockInButtonImage.Get()) SetActive(&button->object(), false);
        SetActive(lockInButtonBackground.Get(), false);
        if (produceTimer >= productionTime) MakeWorker();
        return;
    }

    engine::Transform* claw = guyClaw.Get();
    if (!claw) {
        ReleaseWorker();
        return;
    }
    const engine::Vec3 before = claw->localPosition();
    const engine::Vec3 after = engine::Vec3::MoveTowards(before, kClawEnd, kClawSpeed * delta);
    claw->SetLocalPosition(after);
    if (!headSpring) {
        Manager::SpringValue spring;
        spring.stiffness = kHeadStiffness;
        spring.damping = kHeadDamping;
        spring.valueThreshold = kHeadThreshold;
        spring.velocityThreshold = kHeadThreshold;
        headSpring = spring;
    }
    // The head swings against the claw's motion (per frame, so it follows the frame rate).
    Manager::SpringCalculation(*headSpring, (after.x - before.x) * kHeadSwing, kHeadStep);
    if (engine::Transform* head = clawHead.Get())
        head->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, headSpring->currentValue));
    if ((after - kClawEnd).sqrMagnitude() < kReachedSq) {
        // From the next frame on the claw stands still, so the spring is fed 0 and the head can
        // settle while the worker dangles.
        dangleTimer += delta;
        if (dangleTimer >= kDangleSeconds) ReleaseWorker();
    }
}

void PersonCreator::MakeWorker() {
    Manager* m = TheManager();
    SetActive(steamParticles.Get(), true);
    if (Manager::audioManagerSet) {
        if (AudioManager* audio = Manager::audioManager.Get()) {
            audio->PlayAudio_SoundEffect(audio->personCreator_Finish, AudioManager::kCreatorFinish.volume,
                                         AudioManager::kCreatorFinish.type);
            audio->PlayAudio_SoundEffect(audio->personCreator_Steam, AudioManager::kCreatorSteam.volume,
                                         AudioManager::kCreatorSteam.type);
        }
    }
    // Back to its start before the worker is hung on it: parenting keeps the worker's world place,
    // so its distance from the head is fixed by where the claw stands at that moment.
    if (engine::Transform* claw = guyClaw.Get()) claw->SetLocalPosition(kClawRest);

    const LittleGuyRequirements* type = SelectedGuyType ? SelectedGuyType : currentGuyType;
    engine::SceneObject& ob = scene().Instantiate(newGuyTemplate, transform().position() + kSpawnOffset,
                                                  engine::Quaternion::identity());
    LittleGuy* guy = ob.GetComponent<LittleGuy>();
    if (!guy) throw std::logic_error("PersonCreator: the new-worker template has no LittleGuy");
    guy->pauseAbilityToThink = true;
    currentGuyRef = engine::Ref<engine::Transform>(ob.transform());
    if (engine::Transform* head = clawHead.Get()) ob.transform().SetParent(head, true);

    if (m) {
        // Asked before the worker joins littleGuys, so its own starting flags do not sway the
        // answer. It takes on a focus when all existing workers have it; the first worker gets all
        // four. The master flags now describe all kinds until AddLittleGuySlot sorts the current
        // tab again.
        const std::array<bool, 4> focus = m->LGH_CheckButtonStuff(GuyType::Undefined);
        guy->focus_Carry = focus[0];
        guy->focus_Harvest = focus[1];
        guy->focus_Plant = focus[2];
        guy->focus_Water = focus[3];
        engine::Log::Error("Carry: {0}", focus[0]);
        engine::Log::Error("Harvest: {0}", focus[1]);
        engine::Log::Error("Plant: {0}", focus[2]);
        engine::Log::Error("Water: {0}", focus[3]);
        // Added ahead of AddLittleGuySlot, which counts this list and is given its last index.
        m->littleGuys.emplace_back(*guy);
        Journal::UpAchievementStat(AchievementStat::fellas, static_cast<int>(m->littleGuys.size()), true);
    }
    // Name and kind come before the row is made, since the row copies the name and uses the kind
    // for its label and tab.
    guy->playerSetName = LittleGuy::GetRandomName();
    if (type) guy->SetLittleGuyType(type->littleGuyType, type);
    if (m) m->AddLittleGuySlot(*guy, static_cast<int>(m->littleGuys.size()) - 1);
    // Drawn just inside the mask and on the hovering layer while it comes out; ReleaseWorker
    // undoes the mask, the order and the layer, so change both places together.
    if (engine::SpriteRenderer* r = guy->spriteRenderer.Get()) {
        r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
        r->SetSortingOrder(-1);
    }
    if (engine::SortingGroup* group = guy->sortingGroup.Get()) group->SetSortingLayerName(kHovering);

    if (BuildingRef* b = myRef.Get()) b->isProducing = false;
    produceTimer = 0.0f;
    guyCreated = true;
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetSprite(outputSprite);
}

// Sets the worker free and returns the creator to its unlocked state. The reset runs even if the
// worker no longer exists, so the creator does not stay stuck in production. The lock is dropped
// too, so the next worker needs a new lock-in.
void PersonCreator::ReleaseWorker() {
    if (engine::Transform* t = currentGuyRef.Get()) {
        // The world place is kept, but the tilt from the swinging head is not, so the worker
        // stands upright.
        t->SetParent(nullptr, true);
        t->SetRotation(engine::Quaternion::identity());
        if (LittleGuy* guy = t->object().GetComponent<LittleGuy>()) {
            guy->pauseAbilityToThink = false;
            if (engine::SpriteRenderer* r = guy->spriteRenderer.Get()) {
                r->SetMaskInteraction(engine::SpriteMaskInteraction::None);
                r->SetSortingOrder(0);
            }
            if (engine::SortingGroup* group = guy->sortingGroup.Get()) group->SetSortingLayerName(kDefault);
        }
    }
    currentGuyRef.Reset();
    SelectedGuyType = nullptr;
    producingLittleGuy = false;
    guyCreated = false;
    lockedIn = false;
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetSprite(baseSprite);
    dangleTimer = 0.0f;
    CheckLockedIn();
    if (engine::Transform* claw = guyClaw.Get()) claw->SetLocalPosition(kClawRest);
    SetActive(steamParticles.Get(), false);
    if (ButtonHover* hover = lockInHover.Get()) hover->hoverText = kLockInText;
    if (engine::Image* button = lockInButtonImage.Get()) SetActive(&button->object(), true);
    SetActive(lockInButtonBackground.Get(), true);
}

// ---------------------------------------------------------------- materials

void PersonCreator::DropItem(const Item* item) {
    Manager* m = TheManager();
    if (!m || !item) return;
    m->SpawnItemWithBounce(0.0f, transform().position(), engine::Random::Range(kDropHeightMin, kDropHeightMax), nullptr,
                           item);
}

// Each list entry counts as one item and goes by its id to the side that names it; what fits
// neither side is dropped back onto the farm.
void PersonCreator::AddMaterial(const std::vector<ItemHeld>& itemList) {
    bool lastCounted = false;
    for (const ItemHeld& held : itemList) {
        lastCounted = false;
        const Item* item = held.item;
        if (!item) continue;
        if (SameItem(item, leftSideRequirement.itemRef)) {
            ++leftSideRequirement.amountInStack;
            lastCounted = true;
        } else if (SameItem(item, rightSideRequirement.itemRef)) {
            ++rightSideRequirement.amountInStack;
            lastCounted = true;
        } else {
            DropItem(item);
            engine::Log::Warning(
                "AddMaterial()  :  Neither of the requirements match the type of item being added: [ATTEMPTING TO ADD: " +
                item->itemName + " || left = " + NameOf(leftSideRequirement.itemRef) + ", right = " +
                NameOf(rightSideRequirement.itemRef) + "] ");
        }
    }
    if (!lastCounted) CheckForMissing(nullptr, nullptr);
}

void PersonCreator::EjectAllMaterials() {
    // A creator going away lets go of the worker it is still setting down.
    if (guyCreated) ReleaseWorker();
    Manager* m = TheManager();
    if (m) {
        auto& requests = m->itemsRequested;
        BuildingRef* self = myRef.Get();
        for (auto it = requests.begin(); it != requests.end(); ++it) {
            // The test of self matters: without it, a creator with no building would match a
            // request whose building is null too.
            if (*it && self && (*it)->buildingWhoRequested.Get() == self) {
                requests.erase(it);
                // Erasing makes the iterator invalid, so the loop must stop. One request goes per
                // call; if LockIn left two, the second goes on a later unlocked frame.
                break;
            }
        }
    }
    if (!Holds(leftSideRequirement) && !Holds(rightSideRequirement)) return;
    for (Manager::InventoryItem* side : {&leftSideRequirement, &rightSideRequirement}) {
        while (Holds(*side)) {
            DropItem(side->itemRef);
            --side->amountInStack;
        }
    }
    engine::Log::Warning("EjectAllMaterials() : Ejected Materials");
    leftSideNeeded = 0;
    rightSideNeeded = 0;
    leftRequest.reset();
    rightRequest.reset();
    CheckForMissing(nullptr, nullptr);
}

// Moves the right stack into a slot of its own and empties the side at once, so LockIn can fill it
// with another item while EjectMaterials drops the old stack one by one.
void PersonCreator::Eject() {
    // Only what is there is copied: an empty side ejects nothing.
    if (Holds(rightSideRequirement)) eject_RightSideRequirement = rightSideRequirement;
    rightSideRequirement.itemRef = nullptr;
    rightSideRequirement.amountInStack = 0;
    if (!IsInvoking(kEjectMaterials)) {
        ejecting = true;
        InvokeRepeating(kEjectMaterials, 0.0f, kEjectRate);
    }
}

// Drops one item per call, left slot first. The check for empty slots comes after the drop, so
// three items take three calls and the last call also cancels the repeat.
void PersonCreator::EjectMaterials() {
    Manager::InventoryItem* from = Holds(eject_LeftSideRequirement)
                                       ? &eject_LeftSideRequirement
                                       : (Holds(eject_RightSideRequirement) ? &eject_RightSideRequirement : nullptr);
    if (from) {
        DropItem(from->itemRef);
        if (--from->amountInStack <= 0) {
            from->itemRef = nullptr;
            from->amountInStack = 0;
        }
    }
    if (!Holds(eject_LeftSideRequirement) && !Holds(eject_RightSideRequirement)) {
        ejecting = false;
        CancelInvoke(kEjectMaterials);
    }
}

// Goes by the two requests kept in the creator, not by its arguments: a side is missing while its
// request still asks for at least one. Standard exceptions raised while building the text are
// logged and do not reach the frame code.
void PersonCreator::CheckForMissing(std::shared_ptr<Manager::InventoryItem> /*gear*/,
                                    std::shared_ptr<Manager::InventoryItem> /*rightItem*/) {
    try {
        TheManager();
        const bool gearMissing = leftRequest && leftRequest->amountRequested >= 1;
        const bool resourceMissing = rightRequest && rightRequest->amountRequested >= 1;
        Translator* translator = errorTranslator.Get();
        if (!gearMissing && !resourceMissing) {
            if (translator) {
                translator->storeBaseKey.clear();
                translator->partTwoKey.clear();
                translator->appendedString.clear();
            }
            SetActive(ErrorObj.Get(), false);
            return;
        }
        SetActive(ErrorObj.Get(), true);
        if (!translator) return;
        translator->storeBaseKey = kMissingKey;
        translator->appendedString.clear();
        if (gearMissing && resourceMissing) {
            // The second line names the resource the way the first names the gear.
            translator->partTwoKey = Manager::ReturnItemBaseName(rightSideRequirement.itemRef);
            translator->appendedString = "<br>" + translator->ReturnKey();
        }
        // Has to follow the block above, which borrows partTwoKey for the resource line. With both
        // missing the gear ends up in the first line; with just one missing that item is the
        // single line.
        translator->partTwoKey = Manager::ReturnItemBaseName(gearMissing ? gearItemRef : rightSideRequirement.itemRef);
        translator->ReloadKey();
    } catch (const std::exception& e) {
        engine::Log::Error("CheckForMissing() : Error, (source:{0}) {1}", object().name(), e.what());
    }
}

// ---------------------------------------------------------------- the panel

void PersonCreator::HoverCheck() {
    // The panel is flipped, not set, so calls must come in pairs, one on entering and one on
    // leaving.
    EnableUINoNotif();
    DisableAllOtherSameUIs();
}

void PersonCreator::EnableUINoNotif() {
    hovered = !hovered;
    SetActive(showUIParent.Get(), hovered);
    SetActive(requirementParent.Get(), hovered);
}

void PersonCreator::DisableAllOtherSameUIs() {
    const Manager* m = TheManager();
    const std::vector<PersonCreator*> creators = scene().FindAll<PersonCreator>();
    if (m && m->interactedWithFellaCreator && ActiveSelf(mousePopupTutorial.Get())) {
        for (PersonCreator* creator : creators) SetActive(creator->mousePopupTutorial.Get(), false);
    }
    for (PersonCreator* creator : creators) {
        // Just the open ones are flipped, since a flip would open a closed panel. EnableUINoNotif
        // does not call back here, so the creators do not close each other in circles.
        if (creator != this && creator->hovered) creator->EnableUINoNotif();
    }
}

// Turns the panel and hint downwards for buildings at or above kInvertAboveY. Positions start from
// the stored values, not the current ones, so running it again does not flip them back.
bool PersonCreator::CheckUIPositioning() {
    const bool below = transform().position().y >= kInvertAboveY;
    if (engine::SceneObject* hint = mousePopupTutorial.Get()) {
        hint->transform().SetLocalPosition(below ? FlipY(ui_mousePos) : ui_mousePos);
        if (hint->childCount() > 0) {
            engine::Transform& point = hint->GetChild(0).transform();
            point.SetLocalPosition(below ? FlipY(ui_mousePointPos) : ui_mousePointPos);
            point.SetLocalScale(below ? FlipY(ui_mousePointScal) : ui_mousePointScal);
        }
    }
    SetLocalY(ErrorObj.Get(), below ? kErrorYInverted : kErrorY);
    SetLocalY(showUIParent.Get(), below ? kPanelYInverted : 0.0f);
    return below;
}

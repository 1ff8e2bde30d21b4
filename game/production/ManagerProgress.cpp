// Manager: the progress goals: ordering the chain, filling the goal panel, the poll, completing a
// goal and dropping its rewards.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "game/farm/Manager.h"
#include "game/interface/Translator.h"
#include "game/production/Beehive.h"
#include "game/production/ProgressRefHolder.h"
#include "game/production/ProgressUnlockManager.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"

using engine::SceneObject;

namespace {

constexpr float kPollSeconds = 0.02f;
constexpr float kRewardSpreadSeconds = 4.0f;
constexpr float kDropHeightMin = 3.0f;
constexpr float kDropHeightMax = 4.25f;

// SetupProgressData shows and hides a slot through the parent of its text; a missing text or
// parent gives null, which callers must test.
SceneObject* VisibleObjectOf(const ProgressRefHolder::Slot& slot) {
    engine::RichText* text = slot.progressText.Get();
    engine::Transform* parent = text ? text->transform().parent() : nullptr;
    return parent ? &parent->object() : nullptr;
}

void SetSlotText(const ProgressRefHolder::Slot& slot, const std::string& text) {
    if (engine::RichText* t = slot.progressText.Get()) t->SetText(text);
}

std::string CountText(int owned, int needed) { return std::to_string(owned) + " / " + std::to_string(needed); }

}  // namespace

// Rebuilds the list so that position equals progressOrderID, which lets currentProgressLevel index
// it directly. The chain ends at the first missing ID: 2, 0, 1, 4 becomes 0, 1, 2 and goal 4 is
// dropped. Of two goals with the same ID the first listed stays, and null entries are left out.
void Manager::SortProgressDatas() {
    std::vector<const ProgressLevelData*> chain;
    const int n = static_cast<int>(allProgressDatas.size());
    for (int k = 0; k < n; ++k) {
        const auto it = std::find_if(allProgressDatas.begin(), allProgressDatas.end(),
                                     [k](const ProgressLevelData* g) { return g && g->progressOrderID == k; });
        if (it == allProgressDatas.end()) {
            engine::Log::Error("SortProgressDatas() : We missing ID: {0} in the progress datas list", k);
            break;
        }
        chain.push_back(*it);
    }
    allProgressDatas = std::move(chain);
}

void Manager::SetupProgressData() {
    ProgressRefHolder& panel = engine::Deref(progressRefHolder.Get(), "progressRefHolder");
    if (currentProgressLevel >= static_cast<int>(allProgressDatas.size())) {
        if (engine::Transform* parent = panel.transform().parent()) parent->object().SetActive(false);
        return;
    }
    const ProgressLevelData& goal = engine::Deref(allProgressDatas[static_cast<std::size_t>(currentProgressLevel)], "goal");

    const std::size_t required = goal.requiredItemsToUnlock.size();
    for (std::size_t i = 0; i < required; ++i) {
        // at() throws when a goal lists more lines than the panel has slots, so the panel must
        // hold enough of them.
        const ProgressRefHolder::Slot& slot = panel.requirements.at(i);
        SceneObject* visible = VisibleObjectOf(slot);
        const ProgressLevelItem& line = goal.requiredItemsToUnlock[i];
        if (!line.item) {
            if (visible) visible->SetActive(false);
            engine::Log::Warning("SetupProgressData() : required[i] == null");
            continue;
        }
        if (visible) visible->SetActive(true);
        const std::shared_ptr<InventoryItem> stack = FindStack(line.item);
        const int owned = stack ? stack->amountInStack : 0;
        engine::Log::Warning("SetupProgressData() : itemRequired = {0}", line.item->name);
        if (engine::Image* image = slot.displayImage.Get()) image->SetSprite(line.item->displaySprite);
        // The count is not capped here: 12 owned of 10 reads 12 / 10 until
        // CheckProgressDataProgress caps it at 10 / 10.
        SetSlotText(slot, CountText(owned, line.quantityNeeded));
        if (Translator* translator = visible ? visible->GetComponent<Translator>() : nullptr) {
            translator->appendedString.clear();
            translator->storeBaseKey = "ui.progress.needs";
            translator->partTwoKey = ReturnItemBaseName(line.item);
            translator->ReloadKey();
        }
    }
    // The panel is reused from goal to goal, so slots that an earlier goal filled beyond this
    // one's count must be hidden.
    for (std::size_t i = required; i < panel.requirements.size(); ++i) {
        if (SceneObject* visible = VisibleObjectOf(panel.requirements[i])) visible->SetActive(false);
    }

    const std::size_t rewards = goal.rewards.size();
    for (std::size_t i = 0; i < rewards; ++i) {
        const ProgressRefHolder::Slot& slot = panel.rewards.at(i);
        SceneObject* visible = VisibleObjectOf(slot);
        const ProgressLevelItem& line = goal.rewards[i];
        if (!line.item) {
            if (visible) visible->SetActive(false);
            engine::Log::Warning("SetupProgressData() : rewards[i] == null");
            continue;
        }
        if (visible) visible->SetActive(true);
        engine::Log::Warning("SetupProgressData() : itemReward = {0}", line.item->name);
        if (engine::Image* image = slot.displayImage.Get()) image->SetSprite(line.item->displaySprite);
        SetSlotText(slot, "x" + std::to_string(line.quantityNeeded));
    }
    for (std::size_t i = rewards; i < panel.rewards.size(); ++i) {
        if (SceneObject* visible = VisibleObjectOf(panel.rewards[i])) visible->SetActive(false);
    }
}

void Manager::CheckProgressDataProgress() {
    // progressRoutine works as a lock: while rewards are still being handed out no goal is tested,
    // so the next one cannot complete in the middle.
    if (currentProgressLevel >= static_cast<int>(allProgressDatas.size()) || progressRoutine) return;
    engine::Guard("CheckProgressDataProgress() : error in progress Check, ", [this] {
        const ProgressLevelData& goal =
            engine::Deref(allProgressDatas[static_cast<std::size_t>(currentProgressLevel)], "goal");
        ProgressRefHolder& panel = engine::Deref(progressRefHolder.Get(), "progressRefHolder");
        std::size_t met = 0;
        for (std::size_t i = 0; i < goal.requiredItemsToUnlock.size(); ++i) {
            const ProgressLevelItem& line = goal.requiredItemsToUnlock[i];
            const std::shared_ptr<InventoryItem> stack = line.item ? FindStack(line.item) : nullptr;
            int owned = stack ? stack->amountInStack : 0;
            if (owned >= line.quantityNeeded) {
                ++met;
                owned = line.quantityNeeded;
            }
            SetSlotText(panel.requirements.at(i), CountText(owned, line.quantityNeeded));
        }
        // A goal with no requirements is met at once, since 0 equals 0.
        if (met == goal.requiredItemsToUnlock.size()) CompleteProgressReward();
    });
}

void Manager::CompleteProgressReward() {
    if (progressRoutine) return;
    engine::Guard("CompleteProgressReward() : error with giving reward, ", [this] {
        engine::Deref(progressRewardSpawnOb.Get(), "progressRewardSpawnOb").object().SetActive(true);
        if (currentProgressLevel >= static_cast<int>(allProgressDatas.size())) {
            engine::Log::Info("All Progresses Completed");
            return;
        }
        const ProgressLevelData* goal = allProgressDatas[static_cast<std::size_t>(currentProgressLevel)];
        const ProgressLevelData& g = engine::Deref(goal, "goal");
        // Tested before anything is taken, so a goal that unlocks neither an item nor a building
        // leaves the inventory and the level as they were. Cosmetics or animals alone do not pass.
        if (g.itemsToUnlock.empty() && g.buildingsToUnlock.empty()) {
            engine::Log::Warning("We missing something in the progress data");
            return;
        }
        for (const ProgressLevelItem& line : g.requiredItemsToUnlock) {
            if (line.item) RemoveItemFromInventory(line.item, line.quantityNeeded, false);
        }
        for (const Item* item : g.itemsToUnlock) AddBuildingToShop(nullptr, item);
        for (const BuildingData* building : g.buildingsToUnlock) AddBuildingToShop(building, nullptr);
        for (const CosmeticData* hat : g.cosmeticsToUnlock) {
            if (hat) UnlockCosmetic(hat->cosmeticType, hat->idNum);
        }
        for (const AnimalData* animal : g.animalsToUnlock) unlockedAnimals.push_back(animal);

        // The routine's first step takes the completed goal's rewards before the level moves on.
        progressRoutine = StartRoutine(SpawnProgressItems(goal));

        ProgressUnlockManager* banner = ProgressUnlockManager::instance.Get();
        if (!banner) banner = scene().FindFirst<ProgressUnlockManager>(true);
        if (banner) banner->StartProgressGoal(goal);

        // SetupProgressData reads the level, so it is raised first; after the last goal that call
        // hides the panel. goal was fetched earlier and still means the completed one.
        ++currentProgressLevel;
        SetupProgressData();
        for (Beehive* hive : scene().FindAll<Beehive>()) hive->CheckHiveStuff();
        RefreshAnimalTiles();
    });
}

engine::Routine Manager::SpawnProgressItems(const ProgressLevelData* goal) {
    // A copy held by the routine, so its loops do not depend on the goal across waits; a null goal
    // gives no rewards.
    const std::vector<ProgressLevelItem> rewards = goal ? goal->rewards : std::vector<ProgressLevelItem>{};
    std::vector<int> given(rewards.size(), 0);
    int dropped = 0;
    int total = 0;
    for (const ProgressLevelItem& line : rewards) {
        // Lines without an item are left out here as in the loop below, so total matches the
        // number of drops that the delays are spread over.
        if (line.item) total += line.quantityNeeded;
    }
    // Without this wait a goal with no rewards could reach the end and clear progressRoutine
    // before CompleteProgressReward stores the handle, and the stored handle would then block
    // every later goal.
    co_await engine::Wait(kPollSeconds);
    for (;;) {
        bool droppedAny = false;
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            const ProgressLevelItem& line = rewards[i];
            // Each pass drops one piece per unfinished line, so the lines alternate: quantities 3
            // and 1 give both items, then the first, then the first again, and a fourth pass finds
            // nothing and ends the routine.
            if (!line.item || given[i] >= line.quantityNeeded) continue;
            const engine::Transform* at = progressRewardSpawnOb.Get();
            const engine::Vec3 pos = at ? at->position() : engine::Vec3();
            // The passes are only a poll apart, so it is this delay that spreads the bounces: with
            // 8 pieces it is 0, 0.5, 1 and so on up to 3.5 seconds.
            const float delay = kRewardSpreadSeconds / static_cast<float>(total) * static_cast<float>(dropped);
            SpawnItemWithBounce(delay, pos, engine::Random::Range(kDropHeightMin, kDropHeightMax), nullptr, line.item);
            // Counted even if the spawn fails, since SpawnItemWithBounce reports nothing back; a
            // failing drop therefore cannot keep the loop running.
            ++given[i];
            ++dropped;
            droppedAny = true;
        }
        if (!droppedAny) {
            // Clearing the handle lets the poll test the next goal. This happens once the pieces
            // are spawned, not when they have landed.
            progressRoutine = engine::RoutineHandle();
            co_return;
        }
        co_await engine::Wait(kPollSeconds);
    }
}

void Manager::SetProgressLevel(int value) {
    // A lower or equal value is ignored, so the level cannot go back. The panel is not refilled
    // here; SetupProgressData has to run for the new goal to show.
    if (value > currentProgressLevel) currentProgressLevel = value;
}

void Manager::RefreshAnimalTiles() {
    for (const UnlockAnimal& tile : animalPurchaseTiles) {
        if (SceneObject* ob = tile.animalPurchaseTileToEnable.Get()) {
            const bool unlocked = std::find(unlockedAnimals.begin(), unlockedAnimals.end(), tile.animalToCheck) !=
                                  unlockedAnimals.end();
            ob->SetActive(unlocked);
        }
    }
    // Unlike the tiles, which are set both ways, the button is only switched on here: one animal
    // slot or one unlocked animal is enough, and this method does not hide it again.
    if (engine::Image* button = animalButton.Get()) {
        if (!button->object().activeSelf() && (!animalSlots.empty() || !unlockedAnimals.empty()))
            button->object().SetActive(true);
    }
}

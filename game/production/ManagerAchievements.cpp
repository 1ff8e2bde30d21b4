// Manager: achievements: asking for a pop-up, the pop-up itself with its reward, event
// achievements, the flower-petal event and the store hooks.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/BuildControlManager.h"
#include "game/production/ProgressUnlockManager.h"
#include "game/shared/Achievement.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/workers/ItemHeld.h"
#include "game/world/AudioManager.h"

using engine::RectTransform;
using engine::Vec2;

namespace {

// Both the length of a wait and what is added to a timer, so phases are counted in steps and not
// in measured time.
constexpr float kStep = 0.02f;

// Waits in the pop-up's fixed steps, each adding a fixed step (not the frame's time).
engine::Routine HoldFor(float seconds) {
    // A hold of 1 s is about 50 waits. Real time can run longer, since a wait that ends late still
    // adds only 0.02.
    for (float timer = 0.0f; timer < seconds; timer += kStep) co_await engine::Wait(kStep);
}
// Phase timers are multiplied by this before they are divided by the phase's length, so a phase
// runs five times faster than its constant reads: the slide-in's 0.4 takes 0.08 s, about four
// steps.
constexpr float kSpeed = 5.0f;
constexpr float kFirstWait = 1.0f;
constexpr float kSlideIn = 0.4f;
constexpr float kPause = 0.1f;
constexpr float kVibrateLimit = 0.4f;
constexpr float kIconGrow = 0.3f;
constexpr float kExpand = 0.6f;
constexpr float kHold = 4.5f;
constexpr float kRestY = 180.0f;
constexpr float kShownY = -28.0f;
constexpr float kNarrow = 126.0f;
constexpr float kWide = 475.0f;
constexpr float kIconSize = 100.0f;
constexpr float kPetalWindowSeconds = 120.0f;
constexpr float kPetalDropHeight = 0.5f;
constexpr const char* kPetalEvent = "FLOWERPETAL";

Manager::SpringValue PopupSpring() {
    Manager::SpringValue s;
    s.stiffness = 1200.0f;
    s.damping = 18.0f;
    return s;
}

// Keeps what it finds in Journal::instance, so the scene is searched only while that reference is
// empty. The result can still be null and callers have to check it.
Journal* FindJournal(engine::Scene& scene) {
    if (Journal* j = Journal::instance.Get()) return j;
    Journal* j = scene.FindFirst<Journal>(true);
    Journal::instance = engine::Ref<Journal>(j);
    return j;
}

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

RectTransform& RectChild(engine::SceneObject& parent, int index) {
    return *RectTransform::AsRectTransform(parent.GetChild(index).transform());
}

void SetY(RectTransform& rect, float y) { rect.SetAnchoredPosition(Vec2(rect.anchoredPosition().x, y)); }

void SetWidth(RectTransform& rect, float width) { rect.SetSizeDelta(Vec2(width, rect.sizeDelta().y)); }

}  // namespace

// Decides between showing now, queueing and ignoring. One pop-up runs at a time: while it does, a
// newly finished tile waits in the journal's queue, otherwise ShowAchievement is started.
void Manager::UnlockAchievement(const Journal::AchieveHold& achieve) {
    // A finished tile is asked for again by the next check, so nothing is lost here.
    if (isFading || ProgressUnlockManager::progressUnlockActive) return;
    Journal* journal = FindJournal(scene());
    if (!journal) return;
    // A tile that was already unlocked is reported to the store again, even when a running pop-up
    // makes the call return below.
    if (achieve.completedUnlock && achieve.achievementFinished && achieve.achieveRef)
        CheckForAchievementUnlockInLinkedStore(achieve.achieveRef->a_ID);
    if (journal->achievementUnlockInProgress) {
        // Tiles are told apart by their rect, because the holds are copies. Without this test
        // repeated checks during one pop-up would queue the same tile several times.
        const bool queued =
            std::any_of(journal->achievementsQueueToUnlock.begin(), journal->achievementsQueueToUnlock.end(),
                        [&achieve](const Journal::AchieveHold& q) { return q.rect == achieve.rect; });
        if (!queued && !achieve.completedUnlock && achieve.achievementFinished)
            journal->achievementsQueueToUnlock.push_back(achieve);
        return;
    }
    journal->achievementUnlockRoutine.Stop();
    // A waiting tile goes ahead of the one passed in. It is only copied here and stays in the
    // queue until leaveQueue takes it out by its rect.
    const Journal::AchieveHold next =
        journal->achievementsQueueToUnlock.empty() ? achieve : journal->achievementsQueueToUnlock.front();
    journal->achievementUnlockRoutine = StartRoutine(ShowAchievement(next));
}

// Takes the hold by value because the routine outlives the caller's variable and the queue entry.
// The order is reward, tile flag, slide in, vibrate, grow the icon, widen, hold, slide out.
engine::Routine Manager::ShowAchievement(Journal::AchieveHold achieve) {
    Journal* journal = FindJournal(scene());
    if (!journal || !achieve.achieveRef) co_return;
    // The two springs are made on the first show and kept for later ones. The shake routines below
    // receive them by reference, so they have to live in the manager and not in this routine.
    if (!mainRot) mainRot = PopupSpring();
    if (!iconRot) iconRot = PopupSpring();
    const Achievement& a = *achieve.achieveRef;

    // The reward comes before anything shows.
    if (const CosmeticData* hat = a.a_UnlockCosmetic.get()) {
        // Cosmetics are matched by the address of their data, so one the player already has is not
        // unlocked a second time.
        const bool has = std::any_of(unlockedCosmeticDatas.begin(), unlockedCosmeticDatas.end(),
                                     [hat](const CosmeticUnlock& u) { return u.dataRef == hat; });
        if (!has) UnlockCosmetic(hat->cosmeticType, hat->idNum);
    }
    if (const BuildingData* building = a.a_UnlockBuilding.get()) AddBuildingToShop(building, nullptr);
    if (a.a_UnlockItem && a.a_UnlockItem->itemRef) {
        // AddItems reads the amount only when its flag is set: 3 passes true and gives three, 1
        // passes false and gives one.
        const int n = a.a_UnlockItem->itemAmountToGive;
        AddItems({ItemHeld{a.a_UnlockItem->itemRef.get(), {}}}, n > 1, n);
    }

    // The flag reaches the journal's own tile, the one this copy stands for.
    if (Journal::AchieveHold* tile = journal->FindTile(achieve.rect)) tile->completedUnlock = true;
    // The tile's last child is switched on as its unlocked mark. The count is tested first because
    // an empty tile would ask for child -1.
    if (RectTransform* rect = achieve.rect.Get()) {
        if (rect->childCount() > 0) rect->GetChild(rect->childCount() - 1).object().SetActive(true);
    }
    // From here until it is cleared, UnlockAchievement queues new requests and does not start a
    // second show over this one.
    journal->achievementUnlockInProgress = true;

    // Holds the journal by a checked reference, as it may be gone after a wait. The hold is
    // captured by reference, which works because it lives in this routine's own frame.
    const auto leaveQueue = [journalRef = engine::Ref<Journal>(journal), &achieve] {
        if (!journalRef) return;
        std::erase_if(journalRef->achievementsQueueToUnlock,
                      [&achieve](const Journal::AchieveHold& q) { return q.rect == achieve.rect; });
    };
    const engine::Ref<RectTransform> popupRef = journal->achievementPopup;
    RectTransform* popup = popupRef.Get();
    if (!popup) {
        // Nothing to show: the reward stands, and the queue moves on.
        leaveQueue();
        CheckForAchievementUnlockInLinkedStore(a.a_ID);
        journal->achievementUnlockInProgress = false;
        co_return;
    }
    // The pieces are found by position: child 1 of the pop-up is the body, which holds the texts,
    // the icon's parent and the flash in that order. Reordering them in the layout breaks these
    // lookups.
    engine::SceneObject& body = popup->object().GetChild(1);
    engine::SceneObject& texts = body.GetChild(0);
    RectTransform& icon = RectChild(body.GetChild(1), 0);
    engine::Image* flash = body.GetChild(2).GetComponent<engine::Image>();
    if (auto* image = icon.object().GetComponent<engine::Image>()) image->SetSprite(a.a_Icon);
    if (auto* title = texts.GetChild(0).GetComponentInChildren<engine::RichText>(true)) title->SetText(a.a_Name);
    if (auto* text = texts.GetChild(1).GetComponentInChildren<engine::RichText>(true)) text->SetText(a.a_Description);
    // The farm name's offset lowers the resting place: with an offset of 20 the pop-up stops at
    // -48.
    const float shownY = kShownY - farmNameOffset;
    SetWidth(*popup, kNarrow);
    icon.SetSizeDelta(Vec2(0.0f, 0.0f));
    const engine::Ref<RectTransform> iconRef(icon);
    // The pop-up's pieces are looked up again after every wait; one that went ends the show.
    const engine::Ref<Journal> journalRef(journal);
    const auto alive = [&] { return popupRef && iconRef && journalRef; };

    // Each phase below steps every 0.02 s and adds a fixed 0.02 s to its timer.
    co_await HoldFor(kFirstWait);
    if (!alive()) co_return;
    float timer = 0.0f;
    for (;;) {
        co_await engine::Wait(kStep);
        if (!alive()) co_return;
        timer += kStep;
        // The first step gives 0.02 * 5 / 0.4 = 0.25 before easing, the second 0.5. The clamp
        // keeps a step past the end from overshooting the target.
        const float f = EaseOutQuart(Clamp01(timer * kSpeed / kSlideIn));
        SetY(*popupRef, kRestY + (shownY - kRestY) * f);
        engine::Log::Info("Sliding In");
        if (f >= 1.0f) break;
    }
    co_await HoldFor(kPause);
    if (!alive()) co_return;

    engine::Log::Info("start vibration");
    achievementVibrateRoutine.Stop();
    achievementVibrateRoutine = StartRoutine(Vibrate(-5.5f, 5.5f, *mainRot, popupRef));
    timer = 0.0f;
    // Ends after 0.4 s of counted time or as soon as endVibration is set. Each pass waits for a
    // frame as well as a step, so the real time is longer than the timer says.
    while (!endVibration && timer < kVibrateLimit) {
        co_await engine::NextFrame();
        if (!alive()) co_return;
        co_await engine::Wait(kStep);
        if (!alive()) co_return;
        timer += kStep;
    }
    endVibration = true;

    engine::Log::Info("growing Icon");
    achievementIconShakeRoutine.Stop();
    achievementIconShakeRoutine = StartRoutine(CommitShake(-7.0f, 7.0f, *iconRot, iconRef));
    timer = 0.0f;
    for (;;) {
        co_await engine::Wait(kStep);
        if (!alive()) co_return;
        timer += kStep;
        // With 0.3 as its length, the icon reaches its full 100 by 100 after about 0.06 s, three
        // steps.
        const float f = EaseOutQuart(Clamp01(timer * kSpeed / kIconGrow));
        iconRef->SetSizeDelta(Vec2(kIconSize * f, kIconSize * f));
        if (f >= 1.0f) break;
    }

    // The vibration is stopped before the shake starts because both work on the pop-up with the
    // same spring.
    achievementVibrateRoutine.Stop();
    achievementShakeRoutine.Stop();
    achievementShakeRoutine = StartRoutine(CommitShake(-4.0f, 4.0f, *mainRot, popupRef));
    // Cleared for the next show, whose vibration loop would otherwise end at once.
    endVibration = false;
    timer = 0.0f;
    for (;;) {
        co_await engine::Wait(kStep);
        if (!alive()) co_return;
        timer += kStep;
        const float f = EaseOutQuart(Clamp01(timer * kSpeed / kExpand));
        // Goes from 126 to 475: halfway through the eased curve the width is 126 + 349 * 0.5 =
        // 300.5.
        const float width = kNarrow + (kWide - kNarrow) * f;
        SetWidth(*popupRef, width);
        // Ten times the timer, capped at 1, so the flash comes to the end of its curve after 0.1
        // s, shortly before the widening ends at about 0.12 s.
        const float alpha = ParabolicPlateau(std::min(timer * 10.0f, 1.0f), 0.125f, 0.7f);
        if (flash) {
            engine::Color c = flash->color();
            c.a = alpha;
            flash->SetColor(c);
        }
        // Both tests are exact. An eased value of 1 gives 126 + 349 = 475 without rounding, and
        // the curve has to return exactly 0 at its end, or the loop would not finish.
        if (width == kWide && timer != 0.0f && alpha == 0.0f) break;
    }

    achievementIconShakeRoutine.Stop();
    achievementIconShakeRoutine = StartRoutine(CommitShake(7.0f, -7.0f, *iconRot, iconRef));

    // Holds back the sound and the removal from the queue until the pop-up stands exactly at its
    // shown height.
    while (popupRef->anchoredPosition().y != shownY) {
        co_await engine::NextFrame();
        if (!alive()) co_return;
        co_await engine::Wait(kStep);
        if (!alive()) co_return;
    }
    if (AudioManager* audio = AudioManager::instance())
        audio->PlayAudio_SoundEffect(audio->achievementSound, AudioManager::kAchievement.volume,
                                     AudioManager::kAchievement.type);
    // Only this tile leaves the queue. The next one is picked up by a later call of
    // UnlockAchievement, once the progress flag is cleared.
    leaveQueue();
    CheckForAchievementUnlockInLinkedStore(a.a_ID);

    co_await HoldFor(kHold);
    if (!alive()) co_return;
    timer = 0.0f;
    for (;;) {
        co_await engine::Wait(kStep);
        if (!alive()) co_return;
        timer += kStep;
        // No phase length divides here, so the slide out takes 0.2 s, ten steps, and starts slowly
        // where the slide in started fast.
        const float f = EaseInQuart(Clamp01(timer * kSpeed));
        SetY(*popupRef, shownY + (kRestY - shownY) * f);
        if (popupRef->anchoredPosition().y == kRestY || timer * kSpeed >= 1.0f) break;
    }
    // Sets the exact resting place, x included, so the next show starts from the same point.
    popupRef->SetAnchoredPosition(Vec2(0.0f, kRestY));
    engine::Log::Error("Finished Achievement Unlock");
    journalRef->achievementUnlockInProgress = false;
}

// Finishes an achievement by its key, through the same CheckAchievements path the journal uses. An
// unknown key or an achievement without a tile does nothing.
void Manager::TryForceUnlockAchievement(const std::string& achievmentKey) {
    Journal* journal = FindJournal(scene());
    if (!journal) return;
    const auto it = std::find_if(journal->achievementsToDisplay.begin(), journal->achievementsToDisplay.end(),
                                 [&achievmentKey](const Achievement* a) { return a && a->a_ID == achievmentKey; });
    if (it == journal->achievementsToDisplay.end()) return;
    for (Journal::AchieveHold& tile : journal->allAchievementButtons) {
        if (tile.achieveRef != *it) continue;
        // Only the first call has an effect, so events may ask for the same key as often as they
        // like.
        if (!tile.achievementFinished) {
            tile.achievementFinished = true;
            journal->CheckAchievements();
        }
        return;
    }
}

// Collects time until the spawn rate is reached, then drops petals at callPos. The surplus is
// discarded: with a rate of 10, 9.9 plus 0.3 fires and counting restarts at 0, not at 0.2.
void Manager::AddFlowerPetalTime(float delta, engine::Vec3 callPos) {
    flowerPetalTime += delta;
    if (flowerPetalTime < flowerPetalSpawnRate) return;
    flowerPetalTime = 0.0f;
    // Asked for at every drop. TryForceUnlockAchievement ignores it once the tile is finished.
    TryForceUnlockAchievement(kPetalEvent);
    // Never reset: only the scene's first two minutes drop a single petal for sure.
    const int petals = timeSinceLastPetal < kPetalWindowSeconds ? 1 : engine::Random::Range(1, 3);
    for (int i = 0; i < petals; ++i) SpawnItemWithBounce(0.0f, callPos, kPetalDropHeight, nullptr, flowerPetalItem);
}

void Manager::CheckThirdPartyAchievement(const std::string& achievementID) {
    CheckForAchievementUnlockInLinkedStore(achievementID);
}

void Manager::CheckForAchievementUnlockInLinkedStore(const std::string& /*achievementID*/) {
    BuildControlManager* build = BuildControlManager::instance.Get();
    if (!build) build = scene().FindFirst<BuildControlManager>(true);
    if (!build) return;
    if (build->STEAM_BUILD) {
        engine::Log::Info("Current Linked Store is: Steam");
    } else if (build->EPICGAMES_BUILD) {
        engine::Log::Info("Current Linked Store is: Epic");
    }
}

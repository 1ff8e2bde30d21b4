#include "game/interface/Journal.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/farm/Manager.h"
#include "game/shared/Achievement.h"
#include "game/shared/Item.h"

engine::Ref<Journal> Journal::instance;
bool Journal::journalOpen = false;
bool Journal::achievementsOpen = false;

namespace {
constexpr float kCountedSecond = 1.0f;
constexpr float kCheckSeconds = 2.0f;
constexpr float kStatPageSeconds = 0.2f;
}  // namespace

void Journal::OnCreated() { instance = engine::Ref<Journal>(this); }

// The window's highlight, tabs and worker tiles come with the journal window.
void Journal::StartStuff() {
    const auto records = engine::Content::Shared().LoadAll<Achievement>(Achievement::kFolder);
    achievementsToDisplay.assign(records.begin(), records.end());
    GenerateAchievements();
    started = true;
}

void Journal::OnPhysicsStep() {
    if (!started || !Manager::Find()) return;
    if (!achievementsGenerated) GenerateAchievements();
    // Timers add the physics step in single precision: a counted second is the 51st step.
    const float dt = engine::Time::delta();
    lifetime += dt;
    if (lifetime >= kCountedSecond) {
        lifetime = 0.0f;
        UpAchievementStat(AchievementStat::lifetime, 1, false);
    }
    checkAchievementTime += dt;
    if (checkAchievementTime >= kCheckSeconds) {
        checkAchievementTime = 0.0f;
        CheckAchievements();
    }
    statCheckTimer += dt;
    if (statCheckTimer >= kStatPageSeconds) {
        statCheckTimer = 0.0f;
        if (statWasAdjusted) CheckAllStatPanels();
    }
}

// The plant tiles come with the journal window; the count of unlocked crops is kept here.
void Journal::CheckPlants() {
    Manager* m = Manager::Find();
    if (!m) return;
    int count = 0;
    for (const Item* seed : allPlantSeeds) {
        const bool listed = std::any_of(m->availableItemsForShop.begin(), m->availableItemsForShop.end(),
                                        [seed](const Item* i) { return seed && seed->Equals(i); });
        if (listed) ++count;
    }
    UpAchievementStat(AchievementStat::cropsUnlocked, count, true);
}

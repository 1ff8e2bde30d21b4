#include "game/interface/Journal.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

engine::Ref<Journal> Journal::instance;
bool Journal::journalOpen = false;
bool Journal::achievementsOpen = false;

void Journal::OnCreated() { instance = engine::Ref<Journal>(this); }

// Built with the journal window.
void Journal::StartStuff() {}

// Built with the journal's plant pages.
void Journal::CheckPlants() {}

void Journal::UpAchievementStat(AchievementStat stat, int amount, bool set) {
    Journal* journal = instance.Get();
    if (!journal) {
        engine::World* w = engine::World::CurrentOrNull();
        journal = w ? w->scene().FindFirst<Journal>(true) : nullptr;
        instance = engine::Ref<Journal>(journal);
    }
    if (journal) journal->StatAdjusted(stat, amount, set);
}

// Built with the achievements and statistics.
void Journal::StatAdjusted(AchievementStat /*stat*/, int /*amount*/, bool /*set*/) {}

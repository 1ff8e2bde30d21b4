#pragma once
// The journal window. So far only what the farm's frame loop and start-up use: the instance,
// the queue of achievements waiting for their pop-up, and the start-up preparation. The
// journal and the achievements fill in the rest.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shared/AchievementStat.h"

namespace engine {
class RectTransform;
}

class Journal : public engine::Component {
public:
    // One achievement tile.
    struct AchieveHold {
        bool completedUnlock = false;
        bool achievementFinished = false;
        engine::Ref<engine::RectTransform> rect;
    };

    // Set at creation; readers that need it found fall back to a scene search themselves.
    static engine::Ref<Journal> instance;
    static bool journalOpen;
    static bool achievementsOpen;

    // Achievements waiting for their pop-up, offered one a second by the farm's frame loop.
    std::vector<AchieveHold> achievementsQueueToUnlock;

    void OnCreated() override;
    // Prepares the journal once at start-up.
    virtual void StartStuff();
    // Refreshes the plant pages after a new item entered the shop.
    virtual void CheckPlants();

    // The only way a statistic changes: adds amount (at least 1), or with set stores it. It
    // reaches the journal instance (else the first in the scene) through StatAdjusted.
    static void UpAchievementStat(AchievementStat stat, int amount, bool set);
    // Counting comes with the achievements; until then a change is only heard here.
    virtual void StatAdjusted(AchievementStat stat, int amount, bool set);
};

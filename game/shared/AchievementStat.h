#pragma once
// The statistics the journal counts and achievements compare with. Values are saved in files.
#include <optional>
#include <string_view>

enum class AchievementStat : int {
    forceUnlockOnly = -1,
    totalHarvests = 0,
    itemsSold = 1,
    moneyMade = 2,
    timesWobbled = 3,
    plantsShook = 4,
    lifetime = 5,
    squeaks = 6,
    taskCompleted = 7,
    cropsUnlocked = 8,
    weedsPulled = 9,
    fellas = 10,
    decorationsPlaced = 11,
    tilesExpanded = 12,
    shakePlantByHand = 13,
};

// The counted statistics (every value but forceUnlockOnly), in value order.
inline constexpr int kAchievementStatCount = 14;

std::optional<AchievementStat> AchievementStatFromName(std::string_view name);
std::string_view AchievementStatName(AchievementStat stat);

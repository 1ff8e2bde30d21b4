/*
 * Converts AchievementStat values to their text names and back through one shared table, so both
 * directions agree.
 */
#include "game/shared/AchievementStat.h"

#include <array>
#include <utility>

namespace {

// A new statistic needs a row here and a larger array size. A size raised without its row leaves
// an entry of value 0 and empty text, which would make an empty name read as totalHarvests.
constexpr std::array<std::pair<AchievementStat, std::string_view>, 15> kNames{{
    {AchievementStat::forceUnlockOnly, "forceUnlockOnly"},
    {AchievementStat::totalHarvests, "totalHarvests"},
    {AchievementStat::itemsSold, "itemsSold"},
    {AchievementStat::moneyMade, "moneyMade"},
    {AchievementStat::timesWobbled, "timesWobbled"},
    {AchievementStat::plantsShook, "plantsShook"},
    {AchievementStat::lifetime, "lifetime"},
    {AchievementStat::squeaks, "squeaks"},
    {AchievementStat::taskCompleted, "taskCompleted"},
    {AchievementStat::cropsUnlocked, "cropsUnlocked"},
    {AchievementStat::weedsPulled, "weedsPulled"},
    {AchievementStat::fellas, "fellas"},
    {AchievementStat::decorationsPlaced, "decorationsPlaced"},
    {AchievementStat::tilesExpanded, "tilesExpanded"},
    {AchievementStat::shakePlantByHand, "shakePlantByHand"},
}};

}  // namespace

std::optional<AchievementStat> AchievementStatFromName(std::string_view name) {
    for (const auto& [stat, text] : kNames) {
        if (text == name) return stat;
    }
    return std::nullopt;
}

std::string_view AchievementStatName(AchievementStat stat) {
    for (const auto& [s, text] : kNames) {
        if (s == stat) return text;
    }
    // Reached by a number outside the enum, such as 14; this text does not convert back to a
    // statistic.
    return "unknown";
}

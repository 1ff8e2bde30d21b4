/*
 * Maps a task to its label and its translation word through two tables indexed by the enumerator's
 * value, so both must keep the enum's order.
 */
#include "game/shared/TasksToAccomplish.h"

#include <array>

namespace {

constexpr std::array<std::string_view, kTaskCount> kNames{
    "NoTask", "Water", "Plant",   "Harvest", "Weed",     "GoToBuilding", "Carry",
    "Fishing", "Supply", "Wander", "FillCan", "Interact", "Sit",          "Meetup",
};
constexpr std::array<std::string_view, kTaskCount> kWords{
    "notask",  "water",  "plant",  "harvest", "weed",     "gotobuilding", "carry",
    "fishing", "supply", "wander", "fillcan", "interact", "sit",          "meetup",
};

// Values outside 0 to 13 fall back to entry 0, NoTask, so the tables are never read out of bounds.
std::size_t Index(TasksToAccomplish task) {
    const int v = static_cast<int>(task);
    return v >= 0 && v < kTaskCount ? static_cast<std::size_t>(v) : 0;
}

}  // namespace

std::string_view TaskName(TasksToAccomplish task) { return kNames[Index(task)]; }
std::string_view TaskWord(TasksToAccomplish task) { return kWords[Index(task)]; }

#pragma once
// What a worker is doing, and what two meeting workers do together.
#include <string_view>

enum class TasksToAccomplish {
    NoTask = 0,
    Water = 1,
    Plant = 2,
    Harvest = 3,
    Weed = 4,
    GoToBuilding = 5,
    Carry = 6,
    Fishing = 7,
    Supply = 8,
    Wander = 9,
    FillCan = 10,
    Interact = 11,
    Sit = 12,
    Meetup = 13,
};
inline constexpr int kTaskCount = 14;

enum class MeetupInteractionTypes { Talking = 0, Highfive = 1 };

// The enumerator's own name ("GoToBuilding"), as the worker's label shows it.
std::string_view TaskName(TasksToAccomplish task);
// The word of the task's translation key: the name lower-cased ("gotobuilding").
std::string_view TaskWord(TasksToAccomplish task);

// Manager: Achievements and statistics.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::UnlockAchievement(const Journal::AchieveHold& /*achieve*/) {}

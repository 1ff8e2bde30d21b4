#include "game/production/TreeTapController.h"

void TreeTapController::SetWaitingForTree(bool waiting, bool /*fromStart*/) { waitingForTreeToGrow = waiting; }

void TreeTapController::HarvestTap() {}

void TreeTapController::SetProduceItem(const Item* item) { produceItem = item; }

// Manager: Progress goals.
// Stub bodies do nothing until their feature is built; the feature replaces them here.
#include "game/farm/Manager.h"

void Manager::SortProgressDatas() {}
void Manager::SetupProgressData() {}
void Manager::CheckProgressDataProgress() {}

#include "game/production/ProgressRefHolder.h"

void ProgressRefHolder::OpenProgress() {}

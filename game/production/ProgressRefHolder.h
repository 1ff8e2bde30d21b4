#pragma once
// The progress-goal panel. Minimal for now: the toggle the goal key and button call. The panel
// itself comes with the progress goals' interface.
#include "engine/core/Component.h"

class ProgressRefHolder : public engine::Component {
public:
    // Opens the goal panel, or closes it when open.
    virtual void OpenProgress();
};

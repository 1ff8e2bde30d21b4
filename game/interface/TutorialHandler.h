#pragma once
// The tutorial service. So far only what the farm's start-up uses; the tutorials fill in the
// rest.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

struct TutorialDetails;

class TutorialHandler : public engine::Component {
public:
    static engine::Ref<TutorialHandler> instance;

    // The tutorial to show at start; none means the first record (index_ 0).
    const TutorialDetails* startTutorial = nullptr;

    void OnCreated() override;
    // Shows that tutorial unless it is already the active one.
    virtual void SetupATutorial(const TutorialDetails* details);
    // Marks the active tutorial finished, cancels it and sets up the next one.
    virtual void StopTutorial();

    // ---- waiting for the tutorials: the full-screen backdrop a tutorial shows and the cancel
    // that closes it (it does nothing yet).
    engine::Ref<engine::SceneObject> backdrop;
    virtual void CancelTutorial(const TutorialDetails* details);
    // ---- end of waiting block
};

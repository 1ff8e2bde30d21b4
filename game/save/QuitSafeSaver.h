#pragma once
// Holds every quit request until a full save of both records has finished: the first request
// is refused and starts the save (once no other save runs); when it has ended the quit is
// asked again, and this time allowed. The window's close button, the game's quit control and
// the end of a scripted headless run all go through here.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/jobs/Task.h"
#include "engine/platform/App.h"

class QuitSafeSaver : public engine::Component {
public:
    static engine::Ref<QuitSafeSaver> instance;
    // The quit save has been started; every quit request is refused until it ends.
    static bool saveStarted;
    // The quit save has ended; quitting is allowed from now on.
    static bool saveCompleted;
    static engine::Task<void> saveTask;

    // The start-up hook: registers OnWantsToQuit as the quit filter, once.
    static void Init();
    // Whether the application may quit now.
    static bool OnWantsToQuit();
    static bool OnEditorWantsToQuit() { return OnWantsToQuit(); }
    // Back to a process that has not been asked to quit (tests).
    static void ResetStatics();

    void OnCreated() override;
    // The quit control.
    void QuitGame();
    // Waits for a running save, saves both records on the main thread, then quits. Hosted by
    // the quit saver (or the save service when the scene has none).
    static engine::Routine WaitForSaveToComplete();

private:
    static engine::QuitFilterHandle filter_;
};

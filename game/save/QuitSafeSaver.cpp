#include "game/save/QuitSafeSaver.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/save/SaveManager.h"

using engine::Log;

engine::Ref<QuitSafeSaver> QuitSafeSaver::instance;
bool QuitSafeSaver::saveStarted = false;
bool QuitSafeSaver::saveCompleted = false;
engine::Task<void> QuitSafeSaver::saveTask;
engine::QuitFilterHandle QuitSafeSaver::filter_;

// Registered here so that the hook is linked in wherever the quit saver is.
static const bool quitHookRegistered = engine::World::RegisterStartupHook(&QuitSafeSaver::Init);

namespace {

// A quit save whose routine ends before the save did (its host went with a scene reload) lets
// the next quit request start again instead of refusing quitting for ever.
struct QuitSaveAbandoned {
    bool finished = false;
    ~QuitSaveAbandoned() {
        if (!finished) QuitSafeSaver::saveStarted = false;
    }
};

}  // namespace

void QuitSafeSaver::Init() {
    (void)quitHookRegistered;
    engine::App::RemoveQuitFilter(filter_);
    filter_ = engine::App::AddQuitFilter(&QuitSafeSaver::OnWantsToQuit);
}

void QuitSafeSaver::ResetStatics() {
    saveStarted = false;
    saveCompleted = false;
    saveTask = {};
}

void QuitSafeSaver::OnCreated() { instance = engine::Ref<QuitSafeSaver>(this); }

void QuitSafeSaver::QuitGame() { engine::App::Quit(); }

bool QuitSafeSaver::OnWantsToQuit() {
    if (saveCompleted) return true;
    SaveManager* save = SaveManager::instance.Get();
    if (!save) {
        Log::Info("Savemanager is null quitting without saving");
        return true;
    }
    if (saveStarted) return false;
    Log::Info("Quit requested — beginning save.");
    saveStarted = true;
    // Without a quit saver in the scene the save service hosts the wait, so a quit is never
    // refused for ever.
    QuitSafeSaver* host = instance.Get();
    if (!host) {
        Log::Error("QuitSafeSaver : there is no quit saver in the scene; the save service waits for the save");
        save->StartRoutine(WaitForSaveToComplete());
        return false;
    }
    host->StartRoutine(WaitForSaveToComplete());
    return false;
}

engine::Routine QuitSafeSaver::WaitForSaveToComplete() {
    QuitSaveAbandoned abandoned;
    while (SaveManager::saving) co_await engine::NextFrame();
    saveTask = SaveManager::DoSave(SaveManager::SaveType::Both, true);
    while (!saveTask.IsCompleted()) co_await engine::NextFrame();
    abandoned.finished = true;
    saveCompleted = true;
    Log::Info("Save complete. Quitting now.");
    engine::App::Quit();
}

#include "game/interface/TutorialHandler.h"

#include "engine/core/SceneObject.h"

engine::Ref<TutorialHandler> TutorialHandler::instance;

void TutorialHandler::OnCreated() { instance = engine::Ref<TutorialHandler>(this); }

// Built with the tutorials.
void TutorialHandler::SetupATutorial(const TutorialDetails* /*details*/) {}

// Interim: the tutorials themselves come with the interface.
void TutorialHandler::StopTutorial() {}

// Built with the tutorials.
void TutorialHandler::CancelTutorial(const TutorialDetails* /*details*/) {}

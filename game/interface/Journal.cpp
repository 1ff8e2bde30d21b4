#include "game/interface/Journal.h"

engine::Ref<Journal> Journal::instance;
bool Journal::journalOpen = false;
bool Journal::achievementsOpen = false;

void Journal::OnCreated() { instance = engine::Ref<Journal>(this); }

// Built with the journal window.
void Journal::StartStuff() {}

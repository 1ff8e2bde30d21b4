#pragma once
// The worker template: tag "Guy" on layer "Interactibles" with a collider, a kinematic body,
// LittleGuy, a path requester, the body sprite with its shadow, the watering can, the held-item
// holder, the hat and the emotion bubble (both hidden), a sorting group on "Default", a voice with
// its loudness keeper, and the "Worker" animator. The scene's workers and the worker creator's
// are made from it.
#include "engine/core/Template.h"

// The physics layer of the workers.
inline constexpr int kWorkerLayer = 7;

engine::Template WorkerTemplate();

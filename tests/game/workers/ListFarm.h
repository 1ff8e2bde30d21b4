#pragma once
// The worker list's tests: workers hired as the worker creator makes them (listed, then given
// their row), and a row's object by list place.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "game/scene/WorkerTemplate.h"
#include "game/workers/LittleGuy.h"
#include "tests/game/workers/BrainFarm.h"

inline LittleGuy& Hire(BrainFarm& b, GuyType type, const std::string& name, int x = 1, int y = 1) {
    engine::SceneObject& ob = b.scene().Instantiate(WorkerTemplate(), engine::Vec3(x + 0.5f, y + 0.5f, 0.0f),
                                                    engine::Quaternion::identity());
    LittleGuy& g = *ob.GetComponent<LittleGuy>();
    g.SetLittleGuyType(type, nullptr);
    g.playerSetName = name;
    b.m().littleGuys.emplace_back(g);
    b.m().AddLittleGuySlot(g, static_cast<int>(b.m().littleGuys.size()) - 1);
    return g;
}

inline engine::SceneObject& Row(Manager& m, std::size_t i) { return *m.littleGuySlots.at(i).slotRef; }

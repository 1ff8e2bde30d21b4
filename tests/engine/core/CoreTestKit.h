/*
 * Gives the core tests two observers of component hooks. Recorder appends "name.Hook" to a journal
 * that several recorders can share, which makes the order between objects visible, and Filter then
 * narrows the journal to the entries of interest. FrameCounter only counts, for tests where order
 * does not matter.
 */
#pragma once
// Shared pieces of the core tests: a component that writes every hook it gets into a journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace coretest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder() = default;
    Recorder(Journal* j, std::string n) : journal(j), name(std::move(n)) {}

    // Not owned, and may be null, in which case notes are dropped. A journal that is set must
    // outlive the component, since OnDestroyed still writes to it.
    Journal* journal = nullptr;
    std::string name;
    std::function<void(Recorder&)> onFrame;  // extra work inside OnFrame
    std::function<void(Recorder&)> onCreated;

    void Note(const std::string& what) {
        if (journal) journal->push_back(name + "." + what);
    }
    void OnCreated() override {
        // Noted before the callback runs, so anything the callback triggers lands after this
        // entry.
        Note("Created");
        if (onCreated) onCreated(*this);
    }
    void OnActivated() override { Note("Activated"); }
    void OnDeactivated() override { Note("Deactivated"); }
    void OnDestroyed() override { Note("Destroyed"); }
    void OnSceneStart() override { Note("SceneStart"); }
    void OnFrame() override {
        Note("Frame");
        if (onFrame) onFrame(*this);
    }
    void OnLateFrame() override { Note("LateFrame"); }
    // Off by default, so that journals of frames are not mixed with step entries.
    bool recordSteps = false;
    void OnPhysicsStep() override {
        if (recordSteps) Note("PhysicsStep");
    }
};

// Only what a journal of frames needs.
class FrameCounter : public engine::Component {
public:
    int frames = 0, lateFrames = 0, steps = 0, starts = 0;
    void OnSceneStart() override { ++starts; }
    void OnFrame() override { ++frames; }
    void OnLateFrame() override { ++lateFrames; }
    void OnPhysicsStep() override { ++steps; }
};

// Keeps the entries that start with the prefix, in their order. The prefix "a" also matches
// "ab.Frame", so pass "a." to get one recorder.
inline std::vector<std::string> Filter(const Journal& j, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : j)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

}  // namespace coretest

#pragma once
// The engine's own lifecycle steps over objects and components (not for game code).
#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

class LifecycleAccess {
public:
    // Runs f, logging a failure as "<Class>.<hook>() : Error, <what>".
    template <class F>
    static void Guarded(const Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Log::Error("{0}.{1}() : Error, {2}", c.className(), hook, e.what());
        } catch (...) {
            Log::Error("{0}.{1}() : Error, {2}", c.className(), hook, "unknown exception");
        }
    }

    // OnCreated (and joining the frame passes).
    static void Create(Component& c);
    // OnCreated for every not yet created component of these objects (in order), then
    // OnActivated for every enabled one not yet notified. Objects not active are passed over.
    static void Wave(const std::vector<SceneObject*>& objects);
    // The objects of the subtree that are active in hierarchy, depth-first.
    static void CollectActive(SceneObject& root, std::vector<SceneObject*>& out);
    static void CollectAll(SceneObject& root, std::vector<SceneObject*>& out);
    // Recomputes activeInHierarchy below (and at) o after a change; runs the hooks the change
    // calls for (unless the scene is building).
    static void ApplyActivityChange(SceneObject& o);
    // OnDeactivated for notified components, then their routines end.
    static void Deactivate(const std::vector<SceneObject*>& objects);
    static void SetNotified(Component& c, bool active);
    static void RecomputePending(SceneObject& o);

private:
    static void Refresh(SceneObject& o, std::vector<SceneObject*>& on, std::vector<SceneObject*>& off);
};

}  // namespace engine

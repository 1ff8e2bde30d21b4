#pragma once
// Service<T>: the single instance of a central class, kept as a Ref. Get() gives the instance
// set in OnCreated, else the first T in the active scene (then remembered). After its object dies
// it reads empty, so after a reload it resolves to the new scene's object.
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class Service {
public:
    static void Set(T* instance) { Slot() = Ref<T>(instance); }
    static void Clear() { Slot().Reset(); }
    // The instance, else the first T in the scene (inactive ones too with includeInactive),
    // else nullptr.
    static T* Get(bool includeInactive = false) {
        if (T* t = Slot().Get()) return t;
        World* w = World::CurrentOrNull();
        if (!w) return nullptr;
        T* t = w->scene().template FindFirst<T>(includeInactive);
        if (t) Slot() = Ref<T>(t);
        return t;
    }
    // As Get(), throwing MissingReference when there is none.
    static T& Require(bool includeInactive = false) {
        if (T* t = Get(includeInactive)) return *t;
        throw MissingReference(ShortTypeNameOf<T>());
    }
    static Ref<T> instance() { return Slot(); }

private:
    static Ref<T>& Slot() {
        static Ref<T> slot;
        return slot;
    }
};

}  // namespace engine

/*
 * Turns sampled mouse and touch state into hover, press, drag, release and click calls, then hands
 * typed text to the selected field. Process drives each frame: for each pointer, Update refreshes
 * the hit and hover chain first, because Press and Release pick their targets from that chain. A
 * press stores its targets in the Pointer as Refs, which later calls resolve again, since handlers
 * may destroy or deactivate objects in between. The selection is shared by all pointers.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/PointerEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiWorld.h"

namespace engine {

namespace {

// Calls into a control, logging a failure as the engine's hooks do.
template <class F>
void CallGuarded(const Component& c, const char* what, F&& fn) {
    // Exceptions stop here, so one failing control does not end the frame's work for the other
    // pointers.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{0}.{1}() : Error, {2}", c.className(), what, e.what());
    } catch (...) {
        Log::Error("{0}.{1}() : Error, {2}", c.className(), what, "unknown exception");
    }
}

bool Contains(const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

// Takes the nearest active object with a click handler, searching from the hit upwards. Press and
// Release both use it, so pressing a button's label and releasing on its background still finds
// the same button when the label has no handler.
SceneObject* FirstClickHandler(const std::vector<Ref<SceneObject>>& chain) {
    for (const Ref<SceneObject>& r : chain)
        if (SceneObject* o = r.Get(); o && o->activeInHierarchy() && o->HandlesHook(Hook::Clicked)) return o;
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    // The hook captures `this`, so the event system must stay at its address for as long as the
    // hook can run.
    world.AddPhaseHook(FramePhase::UIEvents, [this] { Process(); });
}

EventSystem& EventSystem::Current() { return World::Current().Extension<EventSystem>(); }

// ---- selection ----

void EventSystem::SetSelected(SceneObject* object) {
    if (selected_.Get() == object) {
        // A destroyed selection also reads as nullptr, so this drops the leftover Ref without any
        // calls.
        if (!object) selected_ = {};
        return;
    }
    const Ref<SceneObject> old = selected_;
    // Stored before any handler runs, so currentSelected already gives the new object inside
    // OnDeselected.
    selected_ = Ref<SceneObject>(object);
    // Detects nested calls: if this call takes serial 5 and an OnDeselected handler selects
    // something else, the counter becomes 6 and this call stops before OnSelected.
    const int serial = ++selectionSerial_;
    if (SceneObject* o = old.Get())
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->enabled()) CallGuarded(*s, "OnDeselected", [s] { s->OnDeselected(); });
    // A handler chose another selection meanwhile: that one has had its calls.
    if (serial != selectionSerial_ || !object) return;
    for (Selectable* s : object->GetComponents<Selectable>())
        if (s->enabled()) CallGuarded(*s, "OnSelected", [s] { s->OnSelected(); });
}

// ---- queries ----

bool EventSystem::IsPointerOverUI(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointerId) return p.overUi;
    return false;
}

SceneObject* EventSystem::HoveredObject(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointerId) return p.hit.Get();
    return nullptr;
}

// ---- the frame ----

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    // Growing the vector can move its elements, so a Pointer& from an earlier call must not be
    // used after this one.
    Pointer& p = pointers_.emplace_back();
    p.id = id;
    p.position = Vec2(-1.0e9f, -1.0e9f);  // anything reads as a move
    return p;
}

void EventSystem::Process() {
    UiWorld& ui = world_.Extension<UiWorld>();
    // Laid out once, ahead of the RaycastPrepared calls that Update makes for each pointer.
    ui.UpdateLayout();
    for (Pointer& p : pointers_) p.seen = false;

    {
        Pointer& m = PointerFor(-1);
        m.seen = true;
        const Vec2 pos = Input::mousePosition();
        // Compared before Update, which overwrites the stored position.
        const bool moved = pos != m.position;
        Update(m, pos);
        const PointerEvent e{-1, pos, 0};
        const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
        // Drag comes before the release below, so the last movement still reaches the target. With
        // a new press in the same frame it is skipped, as the movement may belong to either press.
        if (m.pressed && moved && !down) Drag(m, e);
        if (down && up) {
            // Both in one frame: a click, or (while held) a release and a new press.
            if (m.pressed) {
                Release(m, e, true);
                Press(m, e);
            } else {
                Press(m, e);
                Release(m, e, true);
            }
        } else if (down) {
            // A second press without a release in between lets go of the first one without a
            // click.
            if (m.pressed) Release(m, e, false);
            Press(m, e);
        } else if (up) {
            if (m.pressed) Release(m, e, true);
        } else if (m.pressed && !Input::GetMouseButton(0)) {
            Release(m, e, false);  // the release never came (focus lost)
        }
    }

    const int touches = Input::touchCount();
    for (int i = 0; i < touches; ++i) {
        const Touch& t = Input::GetTouch(i);
        Pointer& p = PointerFor(t.fingerId);
        p.seen = true;
        const bool moved = t.position != p.position;
        Update(p, t.position);
        const PointerEvent e{t.fingerId, t.position, 0};
        switch (t.phase) {
            case TouchPhase::Began:
                if (p.pressed) Release(p, e, false);
                Press(p, e);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p.pressed && moved) Drag(p, e);
                break;
            case TouchPhase::Ended:
                if (p.pressed) {
                    if (moved) Drag(p, e);
                    Release(p, e, true);
                }
                // Cleared only after Release, which needs the hover chain to decide on the click.
                ClearHover(p, e);
                break;
            case TouchPhase::Canceled:
                if (p.pressed) Release(p, e, false);
                ClearHover(p, e);
                break;
        }
    }

    // Fingers gone without an end: let go of them.
    for (std::size_t i = 0; i < pointers_.size();) {
        // The mouse is marked seen in each frame and so stays. A finger that ended normally was
        // seen in that frame and is erased in the next one, with its press and hover already
        // cleared.
        Pointer& p = pointers_[i];
        if (p.seen) {
            ++i;
            continue;
        }
        const PointerEvent e{p.id, p.position, 0};
        if (p.pressed) Release(p, e, false);
        ClearHover(p, e);
        pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Runs last, so a field selected by this frame's press can take this frame's typing if it is
    // focused.
    ProcessTyping();
}

void EventSystem::Update(Pointer& p, Vec2 position) {
    p.position = position;
    const UiHit hit = world_.Extension<UiWorld>().RaycastPrepared(position);
    // Set before Hover, so hover handlers that query this pointer get the new hit.
    p.overUi = hit.object != nullptr;
    p.hit = Ref<SceneObject>(hit.object);
    Hover(p, hit.object, PointerEvent{p.id, position, 0});
}

void EventSystem::Hover(Pointer& p, SceneObject* hit, const PointerEvent& e) {
    chain_.clear();
    for (SceneObject* o = hit; o; o = o->parent()) chain_.push_back(Ref<SceneObject>(o));
    // Chains are compared by membership: moving from one child to its sibling sends an exit and an
    // enter to those two, while their shared parent hears nothing. Exits go out before enters.
    if (chain_ == p.hover) return;
    for (const Ref<SceneObject>& old : p.hover) {
        if (Contains(chain_, old)) continue;
        if (SceneObject* o = old.Get(); o && o->activeInHierarchy()) o->SendHoverExit(e);
    }
    for (const Ref<SceneObject>& joined : chain_) {
        if (Contains(p.hover, joined)) continue;
        if (SceneObject* o = joined.Get(); o && o->activeInHierarchy()) o->SendHoverEnter(e);
    }
    // The swap leaves the old chain's storage in chain_ for reuse.
    p.hover.swap(chain_);
}

void EventSystem::ClearHover(Pointer& p, const PointerEvent& e) {
    Hover(p, nullptr, e);
    // overUi is left as it was, so IsPointerOverUI still answers for a finger in the frame it
    // lifts.
    p.hit = {};
}

void EventSystem::Press(Pointer& p, const PointerEvent& e) {
    p.pressed = true;
    p.pressHandler = Ref<SceneObject>(FirstClickHandler(p.hover));
    p.dragTarget = {};
    Selectable* selectable = nullptr;
    for (const Ref<SceneObject>& r : p.hover) {
        SceneObject* o = r.Get();
        if (!o || !o->activeInHierarchy()) continue;
        // The search ends at the first enabled Selectable even if it is not interactable, so the
        // press does not fall through to one further up.
        if (Selectable* s = o->GetComponent<Selectable>(); s && s->enabled()) {
            selectable = s;
            break;
        }
    }
    // A press on empty space also ends here and clears the selection; pressHandler stays set, so
    // the click does not depend on a Selectable.
    if (!selectable || !selectable->IsInteractable()) {
        SetSelected(nullptr);
        return;
    }
    // Selection handlers may destroy or disable the control, so it is looked up again before it
    // gets the press.
    const Ref<Selectable> target(selectable);
    SetSelected(&selectable->object());
    if (Selectable* s = target.Get(); s && s->isActiveAndEnabled()) {
        p.dragTarget = target;
        CallGuarded(*s, "OnPointerDown", [s, &e] { s->OnPointerDown(e); });
    }
}

void EventSystem::Drag(Pointer& p, const PointerEvent& e) {
    // The hover chain plays no part, so a drag goes on after the pointer has left the control.
    if (Selectable* s = p.dragTarget.Get(); s && s->isActiveAndEnabled())
        CallGuarded(*s, "OnPointerDrag", [s, &e] { s->OnPointerDrag(e); });
}

void EventSystem::Release(Pointer& p, const PointerEvent& e, bool click) {
    p.pressed = false;
    // Copied and cleared before any handler runs, so the pointer already counts as released during
    // OnPointerUp.
    const Ref<SceneObject> pressed = p.pressHandler;
    const Ref<Selectable> drag = p.dragTarget;
    p.pressHandler = {};
    p.dragTarget = {};
    if (Selectable* s = drag.Get(); s && s->isActiveAndEnabled())
        CallGuarded(*s, "OnPointerUp", [s, &e] { s->OnPointerUp(e); });
    if (!click) return;
    SceneObject* handler = pressed.Get();
    // The null test matters: with no handler at press or release, both sides would be nullptr and
    // compare equal.
    if (handler && handler == FirstClickHandler(p.hover)) handler->SendClicked(e);
}

void EventSystem::ProcessTyping() {
    SceneObject* s = selected_.Get();
    if (!s) return;
    InputField* field = s->GetComponent<InputField>();
    if (!field || !field->isActiveAndEnabled() || !field->isFocused()) return;
    const std::string& typed = Input::inputString();
    const bool backspace = Input::GetKeyDown(KeyCode::Backspace);
    const bool enter = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    // Enter and Backspace are passed on even when no text was typed.
    if (typed.empty() && !backspace && !enter) return;
    CallGuarded(*field, "Typing", [&] { field->TakeTyping(typed, backspace, enter); });
}

}  // namespace engine

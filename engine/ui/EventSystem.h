#pragma once
// EventSystem: pointer events and selection for the interface of one world. It runs once a
// frame in the UIEvents phase (after input is sampled, before physics and OnFrame):
//
//   For each pointer (the mouse as id -1, each touch by its fingerId) it finds the topmost
//   interface graphic under it (see UiWorld). The hover chain is that object and its ancestors:
//   members that joined get OnHoverEnter, members that left get OnHoverExit (none for those
//   deactivated or destroyed meanwhile). A press (primary mouse button, or a finger going down)
//   picks the first member with an OnClicked handler and the first Selectable; the release
//   sends OnClicked when the first member with a handler under the release is that same one.
//   The Selectable pressed becomes the selection when interactable (else the selection
//   clears), and gets the drag calls until release.
//
//   The selected input field, when focused, then takes the frame's typed text, Backspace and
//   Enter. Key state stays visible to the game meanwhile.
//
// A finger's pointer lasts to the frame after it lifts: IsPointerOverUI answers for it in the
// frame it ended.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Vec2.h"

namespace engine {

class SceneObject;
class Selectable;
struct PointerEvent;

class EventSystem {
public:
    explicit EventSystem(World& world);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current world's event system (made on first use).
    static EventSystem& Current();

    // The selected object; nullptr when none (or it was destroyed).
    SceneObject* currentSelected() const { return selected_.Get(); }
    // nullptr clears it. The old selection's Selectables hear OnDeselected, then the new one's
    // OnSelected; selecting the selected object again does nothing.
    void SetSelected(SceneObject* object);

    // True while that pointer's topmost hit this frame is an interface graphic.
    bool IsPointerOverUI(int pointerId = -1) const;
    // The object of that pointer's topmost hit this frame; nullptr when none.
    SceneObject* HoveredObject(int pointerId = -1) const;

    // One frame of pointer and typing work; the UIEvents phase calls it.
    void Process();

private:
    struct Pointer {
        int id = -1;
        bool seen = false;
        bool overUi = false;
        bool pressed = false;
        Vec2 position;
        Ref<SceneObject> hit;
        std::vector<Ref<SceneObject>> hover;  // the hit first, then its ancestors
        Ref<SceneObject> pressHandler;        // first member with OnClicked at the press
        Ref<Selectable> dragTarget;
    };

    Pointer& PointerFor(int id);
    void Update(Pointer& p, Vec2 position);
    void Hover(Pointer& p, SceneObject* hit, const PointerEvent& e);
    void Press(Pointer& p, const PointerEvent& e);
    void Drag(Pointer& p, const PointerEvent& e);
    void Release(Pointer& p, const PointerEvent& e, bool click);
    void ClearHover(Pointer& p, const PointerEvent& e);
    void ProcessTyping();

    World& world_;
    Ref<SceneObject> selected_;
    int selectionSerial_ = 0;
    std::vector<Pointer> pointers_;
    std::vector<Ref<SceneObject>> chain_;  // scratch
};

}  // namespace engine

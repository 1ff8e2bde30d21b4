#pragma once
// Selectable: the base of the controls (Button, Slider, Scrollbar, InputField). It has the
// interactable switch, which counts together with the canvas groups above it, and the pointer
// and selection calls the event system makes on the control that a press landed on.
#include "engine/core/Component.h"

namespace engine {

struct PointerEvent;

class Selectable : public Component {
public:
    ~Selectable() override = default;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own switch and every canvas group above it allow interaction.
    bool IsInteractable() const;

    // Selected / deselected through the event system (a press, or SetSelected).
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    // The primary button or a finger went down on this control (it is interactable), moved
    // while held, and came up (anywhere).
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

private:
    bool interactable_ = true;
};

}  // namespace engine

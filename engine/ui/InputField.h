#pragma once
// InputField: a line of typed text shown through a rich text component (with its tags off, so
// what is typed is shown as typed).
//
// Events (each with the field's text):
//   onValueChanged  every edit: each typed character, each Backspace, and SetText.
//   onSelect        when it becomes the selection; typing starts (it is focused) if interactable.
//   onSubmit        Enter while typing; then onEndEdit, and typing ends (it stays selected).
//   onEndEdit       typing ended: Enter, Deactivate(), or losing the selection. A field that is
//                   deactivated stops typing without events.
//   onDeselect      after onEndEdit (when typing), when the selection moves elsewhere.
// SetTextWithoutNotify runs nothing. Typing comes from the frame's typed text; control
// characters in it are ignored (Backspace and Enter are the keys).
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/text/RichText.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Selectable {
public:
    InputField() = default;
    InputField(const InputField&) = default;

    Event<std::string> onValueChanged;
    Event<std::string> onSelect;
    Event<std::string> onDeselect;
    Event<std::string> onSubmit;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; onValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    // In UTF-16 units as the text counts them; 0: no limit. Negative counts as 0. Text already
    // there is not cut.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit) { characterLimit_ = limit < 0 ? 0 : limit; }
    // Shows the text (rich text is turned off on it).
    RichText* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(RichText* text);

    // Taking typed text.
    bool isFocused() const { return focused_; }
    // Selects the field (when it is not the selection) and starts typing; nothing when not
    // interactable.
    void Activate();
    // Ends typing (onEndEdit); the selection stays.
    void Deactivate();

    // The event system's calls.
    void OnSelected() override;
    void OnDeselected() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDeactivated() override;
    // The frame's typing for a focused field: characters first, then Backspace, then Enter.
    void TakeTyping(std::string_view typed, bool backspace, bool enter);

private:
    void Apply(std::string text, bool notify);
    void Show();
    void EndTyping();

    std::string text_;
    int characterLimit_ = 0;
    Ref<RichText> textComponent_;
    bool focused_ = false;
};

}  // namespace engine

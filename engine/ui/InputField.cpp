/*
 * Turns typed characters, selection changes and direct sets into one stored string, mirrors it to
 * a text component and announces it through events. Selection starts typing by raising focused_,
 * and TakeTyping edits only while that flag holds; EndTyping lowers it and runs onEndEdit. Each
 * edit updates text_, then the display, then the listeners, so a listener reads current state.
 */
#include "engine/ui/InputField.h"

#include <cstddef>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Strings.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// The longest prefix of whole code points that fits the limit (0: no limit).
std::string CutToLimit(std::string_view text, int limit) {
    if (limit <= 0) return std::string(text);
    std::string out;
    int units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = DecodeUtf8(text, pos);
        units += Utf16Units(cp);
        // A character outside the 16-bit range counts 2 units: after "ab" with a limit of 3 it
        // would make 4, so the cut falls before it and never through it.
        if (units > limit) break;
        out.append(text.substr(start, pos - start));
    }
    return out;
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a two-byte letter goes
// as one.
void RemoveLastCodePoint(std::string& s) {
    if (s.empty()) return;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

}  // namespace

void InputField::SetText(std::string_view text) { Apply(CutToLimit(text, characterLimit_), true); }

void InputField::SetTextWithoutNotify(std::string_view text) { Apply(CutToLimit(text, characterLimit_), false); }

void InputField::Apply(std::string text, bool notify) {
    // Setting the same text again from an onValueChanged listener ends here instead of recursing.
    if (text == text_) return;
    text_ = std::move(text);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetTextComponent(RichText* text) {
    textComponent_ = Ref<RichText>(text);
    if (text) {
        text->SetRichText(false);
        Show();
    }
}

void InputField::Show() {
    if (RichText* t = textComponent_.Get()) t->SetText(text_);
}

void InputField::Activate() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    EventSystem& events = scene().world().Extension<EventSystem>();
    if (events.currentSelected() != &object()) {
        events.SetSelected(&object());  // starts typing through OnSelected
        return;
    }
    // Already the selection, as after Enter, so the flag is raised directly instead of through
    // OnSelected.
    focused_ = true;
}

void InputField::Deactivate() {
    if (!focused_) return;
    EndTyping();
}

void InputField::EndTyping() {
    // Lowered before the listeners run, so one that calls Deactivate() does not raise onEndEdit
    // again.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnSelected() {
    if (IsInteractable()) focused_ = true;
    onSelect.Invoke(text_);
}

void InputField::OnDeselected() {
    if (focused_) EndTyping();
    onDeselect.Invoke(text_);
}

void InputField::OnPointerDown(const PointerEvent&) {
    // Pressed again after Enter: typing resumes.
    if (!focused_ && IsInteractable()) focused_ = true;
}

void InputField::OnDeactivated() {
    // Hidden or torn down: typing stops without running listeners (their objects may be going).
    focused_ = false;
}

void InputField::TakeTyping(std::string_view typed, bool backspace, bool enter) {
    std::size_t pos = 0;
    // Listeners run after each character and may end typing; the rest of the input is then
    // dropped.
    while (pos < typed.size() && focused_) {
        const char32_t cp = DecodeUtf8(typed, pos);
        if (cp < 0x20 || cp == 0x7F) continue;
        // Skips rather than stops: a later one-unit character may fit where a two-unit one did
        // not.
        if (characterLimit_ > 0 && Utf16Length(text_) + Utf16Units(cp) > characterLimit_) continue;
        AppendUtf8(text_, cp);
        Show();
        onValueChanged.Invoke(text_);
    }
    if (backspace && focused_ && !text_.empty()) {
        RemoveLastCodePoint(text_);
        Show();
        onValueChanged.Invoke(text_);
    }
    if (enter && focused_) {
        onSubmit.Invoke(text_);
        // An onSubmit listener may have ended typing already, and onEndEdit must not run twice for
        // it.
        if (focused_) EndTyping();
    }
}

}  // namespace engine

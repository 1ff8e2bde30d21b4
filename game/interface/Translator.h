#pragma once
// The translation binding of one text, button or hover area: up to two keys whose translation
// it writes into its text, or into the hover text of its button. The language service rewrites
// every binding when the language changes; code that changes the keys calls ReloadKey.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class PlainText;
class RichText;
}  // namespace engine
class ButtonHover;

class Translator : public engine::Component {
public:
    // The label keys a second key naming a product gets after the name.
    static constexpr const char* kJuiceLabel = "label.juice";
    static constexpr const char* kJellyLabel = "label.jelly";
    static constexpr const char* kJamLabel = "label.jam";

    engine::Ref<engine::PlainText> textText;
    engine::Ref<engine::RichText> tmpText;
    engine::Ref<ButtonHover> hover;

    // Look for no text component, only the hover.
    bool onlyHover = false;
    // Write the hover text and the rich text.
    bool bothTextNHover = false;
    // Write the text even when a hover exists.
    bool textOnly = false;
    // A bold title line from the first key above the second key's text.
    bool twoPartPopup = false;
    // Do nothing at all.
    bool ignore = false;
    // After a reload, lay the rich text out at once.
    bool forceMeshUpdate = false;

    std::string storeBaseKey;
    std::string partTwoKey;
    // Added after everything else (the translated product label, or what code put here).
    std::string appendedString;

    Translator();
    Translator(const Translator&) = default;

    void OnSceneStart() override;

    // Recomputes and writes the text from the two keys.
    void ReloadKey();
    // Finds the text and hover components it writes to.
    void GetReference();
    // Translation of the first key plus the second, joined as ReloadKey joins them, without
    // labels or layout; empty without a language service.
    std::string ReturnKey() const;
    // The first application, 0.03 s after the scene start.
    void LateStart();
    // Gives an existing binding new keys, as if it were freshly added: its old product label
    // goes, and the text follows 0.03 s later.
    void Rebind(std::string baseKey, std::string secondKey);

    // The label key found in the second key ("label.jam", ...), empty when there is none.
    const std::string& labelKey() const { return labelKey_; }

private:
    void Compose(bool spaceBeforeLabel);
    std::string HotKeyPrefix() const;

    // The product label is kept as a key and translated at every compose, so a language change
    // never leaves half a text in the old language.
    std::string labelKey_;
    // The second key as this binding left it after taking its label out; a different value
    // means code set a new key, and the old label goes.
    std::string strippedPartTwoKey_;
};

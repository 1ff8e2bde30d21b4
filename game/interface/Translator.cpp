/*
 * Composes a translated text from up to two keys, a product label and a hot key prefix, and writes
 * it to a hover text, a text component or both. OnSceneStart and Rebind schedule LateStart, which
 * finds the components and composes; ReloadKey composes again at once. Compose rewrites partTwoKey
 * when it holds a product word, so labelKey_ and strippedPartTwoKey_ remember what was taken out
 * for the next call.
 */
#include "game/interface/Translator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/text/PlainText.h"
#include "engine/text/RichText.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/LanguageHandler.h"
#include "game/interface/TranslationKeys.h"
#include "game/save/SaveManager.h"

namespace {

bool Has(const std::string& text, std::string_view what) { return text.find(what) != std::string::npos; }

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Chinese is written without spaces between words, so the two parts join directly.
std::string Separator(const LanguageHandler& lh) {
    return lh.CurrentLanguageType() == LanguageType::Chinese ? std::string() : std::string(" ");
}

}  // namespace

// Invoke finds the operation by this name, so the text must match the one used in OnSceneStart and
// Rebind.
Translator::Translator() { RegisterOperation("LateStart", &Translator::LateStart); }

void Translator::OnSceneStart() { Invoke("LateStart", 0.03f); }

void Translator::GetReference() {
    engine::SceneObject& self = object();
    // With onlyHover the text references are left as they are, and Compose can then reach only the
    // hover.
    if (!onlyHover) {
        textText = engine::Ref<engine::PlainText>(self.GetComponent<engine::PlainText>());
        engine::RichText* rich = self.GetComponent<engine::RichText>();
        if (!rich) rich = self.GetComponentInChildren<engine::RichText>(false, "NotificationText");
        tmpText = engine::Ref<engine::RichText>(rich);
    }
    if (!hover) {
        ButtonHover* h = self.GetComponent<ButtonHover>();
        if (!h) h = self.GetComponentInChildren<ButtonHover>(false);
        hover = engine::Ref<ButtonHover>(h);
    }
}

// Gives for example "(E)", or an empty text when the button has no id, there are no saves, or no
// key is bound.
std::string Translator::HotKeyPrefix() const {
    const ButtonHover* h = hover.Get();
    if (!h || h->id == KeyID::none) return {};
    const SaveManager* saves = SaveManager::instance.Get();
    if (!saves) return {};
    const SaveManager::HotKey* key = saves->HotKeyFor(h->id);
    if (!key || key->keycode == engine::KeyCode::None) return {};
    return "(" + key->KeyName + ")";
}

void Translator::Compose(bool spaceBeforeLabel) {
    const LanguageHandler* lh = LanguageHandler::Instance();
    if (!lh) return;
    const std::string sep = Separator(*lh);
    const std::string base = storeBaseKey.empty() ? std::string() : WithoutCarriageReturns(lh->GetTranslation(storeBaseKey));

    // "item.applejuice" becomes "item.apple" plus the juice label. The next call no longer sees
    // the product word, so the label is kept for as long as partTwoKey equals the stripped key.
    if (!partTwoKey.empty() && (Has(partTwoKey, "juice") || Has(partTwoKey, "jam") || Has(partTwoKey, "jelly"))) {
        // The label is chosen on the key as given, before the product words come out of it.
        labelKey_ = Has(partTwoKey, "juice") ? kJuiceLabel : (Has(partTwoKey, "jelly") ? kJellyLabel : kJamLabel);
        partTwoKey = engine::RegexReplaceIgnoreCase(partTwoKey, TranslationKeys::kBasePattern, "");
        strippedPartTwoKey_ = partTwoKey;
    } else if (!labelKey_.empty() && partTwoKey != strippedPartTwoKey_) {
        // A new second key: the old product label no longer belongs to the text.
        labelKey_.clear();
        strippedPartTwoKey_.clear();
        appendedString.clear();
    }
    // Without a label, appendedString is left alone, so a text set there by other means still gets
    // appended.
    if (!labelKey_.empty()) {
        // LateStart joins the label directly, while ReloadKey puts a space before it.
        appendedString = (spaceBeforeLabel ? " " : "") + WithoutCarriageReturns(lh->GetTranslation(labelKey_));
    }

    const std::string second = partTwoKey.empty() ? std::string() : sep + WithoutCarriageReturns(lh->GetTranslation(partTwoKey));
    std::string body;
    if (twoPartPopup) {
        body = partTwoKey.empty() ? base : "<size=40><b>" + base + "</b></size> <br>" + second;
    } else {
        body = base + second;
    }

    ButtonHover* h = hover.Get();
    if (h && !textOnly) {
        const std::string prefix = HotKeyPrefix();
        // With a hot key the hover text uses the plain base and second part, even for a two-part
        // popup, whose size and bold markup appears only without a prefix.
        h->hoverText = (prefix.empty() ? body : prefix + " " + base + second) + appendedString;
        if (bothTextNHover) {
            if (engine::RichText* rich = tmpText.Get()) rich->SetText(body + appendedString);
        }
        // A hover takes the text for itself: unless bothTextNHover is set, the text components
        // stay unchanged.
        return;
    }
    if (engine::PlainText* plain = textText.Get()) {
        plain->SetText(body + appendedString);
    } else if (engine::RichText* rich = tmpText.Get()) {
        rich->SetText(body + appendedString);
    }
}

void Translator::ReloadKey() {
    if (ignore) return;
    if (storeBaseKey.empty() && partTwoKey.empty()) {
        engine::Log::Warning("ReloadKey() : null keys");
        return;
    }
    // The references may still be empty if this is called before LateStart has run, so they are
    // looked up here.
    if (!tmpText && !textText && !hover) {
        GetReference();
        if (!tmpText && !textText && !hover) {
            engine::Log::Error("ReloadKey() : Translator on {0} has null texts", object().name());
        }
    }
    if (!LanguageHandler::Instance()) return;
    Compose(true);
    if (forceMeshUpdate) {
        if (engine::RichText* rich = tmpText.Get()) rich->ForceLayout();
    }
}

void Translator::LateStart() {
    GetReference();
    if (ignore || !LanguageHandler::Instance()) return;
    Compose(false);
}

// Returns only the two translated parts, without product label, appended text or hot key, and
// changes nothing.
std::string Translator::ReturnKey() const {
    const LanguageHandler* lh = LanguageHandler::Instance();
    if (!lh) return {};
    std::string text = lh->GetTranslation(storeBaseKey);
    if (!partTwoKey.empty()) text.append(Separator(*lh)).append(lh->GetTranslation(partTwoKey));
    return WithoutCarriageReturns(std::move(text));
}

void Translator::Rebind(std::string baseKey, std::string secondKey) {
    storeBaseKey = std::move(baseKey);
    partTwoKey = std::move(secondKey);
    // Must be tested before labelKey_ is cleared: only an appended text that came from a product
    // label is dropped. The new text shows once LateStart runs, 0.03 s later.
    if (!labelKey_.empty()) appendedString.clear();
    labelKey_.clear();
    strippedPartTwoKey_.clear();
    Invoke("LateStart", 0.03f);
}

/*
 * Restyles the scene's rich texts by swapping one owned font for another. Creation publishes the
 * manager through a shared slot and hooks the scene's load callback; that callback and a style
 * change both end in the same full pass over the texts. The pass keeps each text's first-seen size
 * limit in a map that outlives it, so repeated passes start from the same number. Single texts can
 * also be handed in for a font swap alone, which leaves that map untouched.
 */
#include "game/interface/FontManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/text/Font.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/RichText.h"
#include "game/interface/GameFonts.h"

namespace {

engine::Ref<FontManager>& Slot() {
    static engine::Ref<FontManager> slot;
    return slot;
}

// A text without a font of its own shows the registry's default.
std::shared_ptr<engine::Font> FontOf(const engine::RichText& text) {
    return text.font() ? text.font() : engine::FontRegistry::Default();
}

}  // namespace

FontManager* FontManager::Instance() { return Slot().Get(); }

// With two fonts, styles 0 and 1 resolve and a value of 2 gives nullptr; both apply methods then
// return before touching a text.
std::shared_ptr<engine::Font> FontManager::CurrentFont() const {
    const int index = static_cast<int>(currentFontStyle);
    if (index < 0 || index >= static_cast<int>(availableFonts.size())) return nullptr;
    return availableFonts[static_cast<std::size_t>(index)];
}

void FontManager::OnCreated() {
    Slot() = engine::Ref<FontManager>(this);
    if (availableFonts.empty()) {
        // A scene that names no fonts gets the game's two styles.
        GameFonts::EnsureRegistered();
        availableFonts = GameFonts::StyleFonts();
    }
    // The callback holds a Ref instead of a bare this, so a call that comes after the manager is
    // gone finds null and does nothing.
    engine::Ref<FontManager> self(this);
    loadedCallback_ = scene().AddLoadedCallback([self](engine::Scene&) {
        if (FontManager* m = self.Get()) m->OnSceneLoaded();
    });
}

void FontManager::OnDestroyed() {
    // A manager created later overwrites the slot, so an older one must not clear it on its way
    // out.
    if (Slot().Get() == this) Slot() = nullptr;
    if (loadedCallback_ != 0) {
        scene().RemoveLoadedCallback(loadedCallback_);
        loadedCallback_ = 0;
    }
}

bool FontManager::Owns(const std::shared_ptr<engine::Font>& font) const {
    if (!font) return false;
    return std::any_of(availableFonts.begin(), availableFonts.end(),
                       [&](const std::shared_ptr<engine::Font>& f) { return f && f == font; });
}

void FontManager::SetFontStyle(FontStyleQel style, bool /*applyImmediately*/) {
    // The flag only matters outside play; in the game the style always applies at once.
    currentFontStyle = style;
    ApplyFontToAllTexts();
}

void FontManager::ApplyFontToAllTexts() {
    const std::shared_ptr<engine::Font> font = CurrentFont();
    if (!font) return;
    // Drops entries of destroyed texts first, so the map does not grow with texts that come and
    // go.
    std::erase_if(textToMaxSize, [](const auto& entry) { return !entry.first.IsAlive(); });

    const std::vector<engine::RichText*> texts = scene().FindAll<engine::RichText>(true);
    const bool readable = currentFontStyle == FontStyleQel::ReadableFont;
    for (engine::RichText* text : texts) {
        // Ownership is tested on the font actually shown: a text with no font of its own is
        // restyled only if the default is an owned font.
        if (!Owns(FontOf(*text))) continue;
        text->SetFont(font);
        const engine::Ref<engine::RichText> key(text);
        auto it = textToMaxSize.find(key);
        // Recorded once, before any change below. Reading the limit anew on each pass would take
        // an already doubled value as the base.
        if (it == textToMaxSize.end()) {
            it = textToMaxSize.emplace(key, text->enableAutoSizing() ? text->fontSizeMax() : -1.0f).first;
        }
        const float recordedMax = it->second;
        const bool autoSized = text->enableAutoSizing() && recordedMax >= 0.0f;
        if (readable) {
            text->SetFontWeight(engine::FontWeight::Bold);
            text->SetSharedMaterial(normalTextMaterial);
            // Only Geometry and Middle (Center horizontally) trade places between the styles;
            // other alignments, such as top or left, stay as they are.
            if (text->verticalAlignment() == engine::VerticalAlignment::Geometry)
                text->SetVerticalAlignment(engine::VerticalAlignment::Middle);
            if (text->horizontalAlignment() == engine::HorizontalAlignment::Geometry)
                text->SetHorizontalAlignment(engine::HorizontalAlignment::Center);
            if (autoSized) text->SetFontSizeMax(recordedMax);
        } else {
            text->SetFontWeight(engine::FontWeight::Regular);
            text->SetSharedMaterial(pixelTextMaterial);
            if (text->verticalAlignment() == engine::VerticalAlignment::Middle)
                text->SetVerticalAlignment(engine::VerticalAlignment::Geometry);
            if (text->horizontalAlignment() == engine::HorizontalAlignment::Center)
                text->SetHorizontalAlignment(engine::HorizontalAlignment::Geometry);
            // Doubles the recorded limit, not the present one: a recorded 30 gives 60 here however
            // often the pass runs, and the readable style returns it to 30.
            if (autoSized) text->SetFontSizeMax(recordedMax * 2.0f);
        }
    }
    engine::Log::Info("FontManager: Applied font '{0}' to {1} text components (only those matching availableFonts).",
                      font->name(), texts.size());
}

void FontManager::ApplyFontIfEligible(engine::RichText* tmp) {
    if (!tmp) return;
    const std::shared_ptr<engine::Font> font = CurrentFont();
    if (!font) return;
    const std::shared_ptr<engine::Font> own = FontOf(*tmp);
    // Texts already showing the current font are skipped, so repeated calls over the same branch
    // are cheap.
    if (!Owns(own) || own == font) return;
    tmp->SetFont(font);
}

void FontManager::OnSceneLoaded() { ApplyFontToAllTexts(); }

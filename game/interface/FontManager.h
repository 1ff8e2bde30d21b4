#pragma once
// Switches every rich text of the scene between the game's two font styles: the pixel font and
// the readable font, with the material, weight, alignment and automatic size limit that go
// with each. Texts in a font the manager does not own are left alone. The style lasts as long
// as the scene; it is not saved.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Font;
class Material;
class RichText;
}  // namespace engine

// Values index FontManager::availableFonts.
enum class FontStyleQel : int { PixelFont = 0, ReadableFont = 1 };

class FontManager : public engine::Component {
public:
    // The manager set at creation; nullptr when there is none.
    static FontManager* Instance();

    // The fonts the manager owns, in FontStyleQel order.
    std::vector<std::shared_ptr<engine::Font>> availableFonts;
    FontStyleQel currentFontStyle = FontStyleQel::PixelFont;
    std::shared_ptr<engine::Material> pixelTextMaterial;
    std::shared_ptr<engine::Material> normalTextMaterial;
    // Each text's automatic-size maximum as first seen; -1 for a text that does not size itself.
    std::unordered_map<engine::Ref<engine::RichText>, float> textToMaxSize;

    FontManager() = default;
    FontManager(const FontManager&) = default;

    // The font of the current style; nullptr when the style is outside availableFonts.
    std::shared_ptr<engine::Font> CurrentFont() const;

    void OnCreated() override;
    void OnDestroyed() override;

    // Stores the style and applies it to every managed text.
    void SetFontStyle(FontStyleQel style, bool applyImmediately);
    // Applies the current style (font, weight, material, alignment, size limit) to every
    // managed rich text of the scene, inactive ones included.
    void ApplyFontToAllTexts();
    // Gives one managed text the current font, and nothing else.
    void ApplyFontIfEligible(engine::RichText* tmp);
    // After every scene load.
    void OnSceneLoaded();

private:
    bool Owns(const std::shared_ptr<engine::Font>& font) const;

    std::int64_t loadedCallback_ = 0;
};

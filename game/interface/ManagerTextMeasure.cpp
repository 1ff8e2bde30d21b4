// Manager: the width estimate of short messages (the notification badges).
#include <algorithm>
#include <cmath>

#include "engine/core/Strings.h"
#include "engine/text/Font.h"
#include "engine/text/PlainText.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"
#include "game/farm/Manager.h"

int Manager::GetWidthOfMessage(const std::string& message, engine::RichText* tmptext) {
    return GetWidthOfMessage(message, tmptext, nullptr);
}

// With a plain text and its font: the sum of the characters' advances. Otherwise the first laid
// out character's aspect (a typical glyph's when nothing is laid out yet) times the font size per
// character after the first. Never negative.
int Manager::GetWidthOfMessage(const std::string& message, engine::RichText* tmptext, engine::PlainText* text) {
    if (text && text->font()) {
        const engine::Font& font = *text->font();
        font.RequestCharacters(message, text->fontStyle());
        float width = 0.0f;
        const float size = static_cast<float>(text->fontSize());
        for (std::size_t pos = 0; pos < message.size();) {
            width += font.Advance(engine::DecodeUtf8(message, pos), size, text->fontStyle());
        }
        return std::isfinite(width) ? std::max(0, static_cast<int>(std::floor(width))) : 0;
    }
    if (!tmptext) return 0;
    const engine::TextInfo& info = tmptext->textInfo();
    float aspect = info.glyphs.empty() ? 0.0f : info.glyphs.front().aspectRatio();
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 0.55825f;
    const int length = engine::Utf16Length(message);
    if (length == 0) return 0;
    // A single character still measures one character, so a one-digit badge shows.
    const float width = std::floor(aspect * tmptext->fontSize() * static_cast<float>(std::max(length - 1, 1)));
    return std::max(0, static_cast<int>(width));
}

/*
 * Looks sprites up by name or index in a plain list, and keeps one default sheet for the whole
 * process, which the getter and the setter reach through the same static slot.
 */
#include "engine/text/TextSpriteSheet.h"

namespace engine {

namespace {
// Built on first call, so it does not depend on static initialisation order.
std::shared_ptr<const TextSpriteSheet>& DefaultSlot() {
    static std::shared_ptr<const TextSpriteSheet> sheet =
        std::make_shared<TextSpriteSheet>("Default", std::vector<std::string>{});
    return sheet;
}
}  // namespace

TextSpriteSheet::TextSpriteSheet(std::string name, std::vector<std::string> spriteNames)
    : name_(std::move(name)), spriteNames_(std::move(spriteNames)) {}

int TextSpriteSheet::IndexOf(std::string_view spriteName) const {
    // With duplicate names the lowest index wins.
    for (std::size_t i = 0; i < spriteNames_.size(); ++i)
        if (spriteNames_[i] == spriteName) return static_cast<int>(i);
    return -1;
}

const std::string* TextSpriteSheet::NameAt(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &spriteNames_[static_cast<std::size_t>(index)];
}

std::shared_ptr<const TextSpriteSheet> TextSpriteSheet::Default() { return DefaultSlot(); }

// Null puts an empty sheet back, so Default() keeps returning a usable pointer.
void TextSpriteSheet::SetDefault(std::shared_ptr<const TextSpriteSheet> sheet) {
    DefaultSlot() =
        sheet ? std::move(sheet) : std::make_shared<TextSpriteSheet>("Default", std::vector<std::string>{});
}

}  // namespace engine

#pragma once
// The sprites a text can show inline: "<sprite=N>" takes entry N, "<sprite name=X>" the entry
// called X. The entries are sprite names; the back end draws them like any other sprite (a
// placeholder where no art exists yet).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextSpriteSheet {
public:
    TextSpriteSheet(std::string name, std::vector<std::string> spriteNames);

    const std::string& name() const { return name_; }
    int count() const { return static_cast<int>(spriteNames_.size()); }
    // -1 when no entry has that name.
    int IndexOf(std::string_view spriteName) const;
    // nullptr when the index is outside the sheet.
    const std::string* NameAt(int index) const;

    // The sheet texts use unless given another; empty until the game sets one.
    static std::shared_ptr<const TextSpriteSheet> Default();
    static void SetDefault(std::shared_ptr<const TextSpriteSheet> sheet);

private:
    std::string name_;
    std::vector<std::string> spriteNames_;
};

}  // namespace engine

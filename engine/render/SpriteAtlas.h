#pragma once
// A named set of sprites cut from one image. On disk an atlas is a JSON description next to a
// PNG of the same name (content/Atlases/<name>.json and <name>.png):
//   {
//     "pixelsPerUnit": 16,            optional, default 16, for every sprite without its own
//     "filter": "Point",              optional, "Point" (default) or "Bilinear"
//     "sprites": [
//       { "name": "grass_0", "rect": [x, y, width, height],   pixels from the image's bottom-left
//         "pivot": [px, py],                                   optional, pixels from the rect's
//                                                              bottom-left; default its centre
//         "pixelsPerUnit": 32 }                                optional
//     ]
//   }
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    static constexpr float kDefaultPixelsPerUnit = 16.0f;

    explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Reads <file> (the JSON description) and the PNG beside it with the same stem; the atlas is
    // named after the stem. Any fault (missing file, bad JSON, a field of the wrong type, a rect
    // outside the image, a repeated sprite name) throws std::runtime_error naming the file and
    // the field; nothing half-loaded is returned.
    static std::shared_ptr<SpriteAtlas> LoadFromFile(const std::filesystem::path& file);
    // The same from a description text and an image already in memory; `source` names it in errors.
    static std::shared_ptr<SpriteAtlas> Parse(std::string name, std::string_view json,
                                              std::shared_ptr<Texture2D> texture, const std::string& source);

    const std::string& name() const { return name_; }

    // A second sprite with the same name throws std::invalid_argument.
    void Add(SpritePtr sprite);
    // The sprite, or nullptr when the atlas has none of that name.
    SpritePtr Find(std::string_view spriteName) const;
    // Never null: a missing name gives the registry's placeholder for it (and one warning).
    SpritePtr GetSprite(std::string_view spriteName) const;
    // In the order they were added (the file's order).
    const std::vector<SpritePtr>& sprites() const { return sprites_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };

    std::string name_;
    std::vector<SpritePtr> sprites_;
    std::unordered_map<std::string, SpritePtr, Hash, std::equal_to<>> byName_;
};

}  // namespace engine

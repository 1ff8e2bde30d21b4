/*
 * Reads the field kinds that several content records share, and throws the reader's error on the
 * first value of the wrong shape. Single colours and lists of colours meet in ColorFrom, so both
 * follow the same rules. Absent fields are not errors here: sprites come back null or as an empty
 * list, colours as the caller's fallback.
 */
#include "game/shared/RecordFields.h"

#include "engine/render/SpriteRegistry.h"

using engine::RecordReader;

// Compares each key with the whole list, and case matters. Call it before reading the fields, so
// that a misspelt one is reported rather than replaced by its default.
void RecordFields::OnlyKnownFields(RecordReader& r, std::initializer_list<std::string_view> fields) {
    for (const auto& [key, value] : r.json().items()) {
        bool known = false;
        for (std::string_view f : fields) known = known || f == key;
        if (!known) throw r.Error(key, "unknown field");
    }
}

engine::SpritePtr RecordFields::Sprite(RecordReader& r, std::string_view field) {
    if (!r.Has(field)) return nullptr;
    const std::string name = r.Get<std::string>(field);
    // An empty name is refused rather than taken as no picture; to have none, leave the field out.
    if (name.empty()) throw r.Error(field, "the sprite name is empty");
    return engine::SpriteRegistry::Global().GetSprite(name);
}

std::vector<engine::SpritePtr> RecordFields::SpriteList(RecordReader& r, std::string_view field) {
    std::vector<engine::SpritePtr> sprites;
    if (!r.Has(field)) return sprites;
    const nlohmann::json& list = r.json().at(std::string(field));
    if (!list.is_array()) throw r.Error(field, "expected an array of sprite names");
    sprites.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The index goes into the path, so the third bad name in a list is reported as field[2].
        const std::string path = std::string(field) + "[" + std::to_string(i) + "]";
        const std::string name = r.Convert<std::string>(list[i], path);
        if (name.empty()) throw r.Error(path, "the sprite name is empty");
        sprites.push_back(engine::SpriteRegistry::Global().GetSprite(name));
    }
    return sprites;
}

engine::Color RecordFields::ColorFrom(RecordReader& r, const nlohmann::json& value, std::string_view path) {
    // The size is checked before any element is touched, which keeps the indexing below within the
    // array.
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        throw r.Error(path, "expected a colour [r, g, b] or [r, g, b, a]");
    const std::string p(path);
    engine::Color c(r.Convert<float>(value[0], p + "[0]"), r.Convert<float>(value[1], p + "[1]"),
                    r.Convert<float>(value[2], p + "[2]"), 1.0f);
    // Alpha stays 1 unless a fourth number is given: [1, 0.5, 0] is opaque, [1, 0.5, 0, 0.5] half
    // transparent.
    if (value.size() == 4) c.a = r.Convert<float>(value[3], p + "[3]");
    return c;
}

engine::Color RecordFields::Color(RecordReader& r, std::string_view field, engine::Color fallback) {
    if (!r.Has(field)) return fallback;
    return ColorFrom(r, r.json().at(std::string(field)), field);
}

std::vector<engine::Color> RecordFields::ColorList(RecordReader& r, std::string_view field,
                                                   std::vector<engine::Color> fallback) {
    // The fallback replaces only an absent field. An array written as [] gives an empty list.
    if (!r.Has(field)) return fallback;
    const nlohmann::json& list = r.json().at(std::string(field));
    if (!list.is_array()) throw r.Error(field, "expected an array of colours");
    std::vector<engine::Color> colors;
    colors.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        colors.push_back(ColorFrom(r, list[i], std::string(field) + "[" + std::to_string(i) + "]"));
    return colors;
}

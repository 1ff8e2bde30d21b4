#pragma once
// Field readers the game's content records share: pictures by sprite name, colours as
// [r, g, b, a] (alpha optional) and enumerations by their value names. Each failure names the
// file and the field.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/RecordReader.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

class RecordFields {
public:
    // Every field of the file is one of these (a misspelt field is an error, not a default).
    static void OnlyKnownFields(engine::RecordReader& r, std::initializer_list<std::string_view> fields);

    // A sprite by name (a placeholder of that name until its art exists); none when absent.
    static engine::SpritePtr Sprite(engine::RecordReader& r, std::string_view field);
    // A list of sprite names; empty when absent.
    static std::vector<engine::SpritePtr> SpriteList(engine::RecordReader& r, std::string_view field);
    static engine::Color Color(engine::RecordReader& r, std::string_view field, engine::Color fallback);
    static std::vector<engine::Color> ColorList(engine::RecordReader& r, std::string_view field,
                                                std::vector<engine::Color> fallback);

    // An enumeration written as the name of its value; fallback when absent.
    template <class E>
    static E Enum(engine::RecordReader& r, std::string_view field, E fallback,
                  std::optional<E> (*fromName)(std::string_view)) {
        if (!r.Has(field)) return fallback;
        const std::string text = r.Get<std::string>(field);
        const std::optional<E> value = fromName(text);
        if (!value) throw r.Error(field, "unknown value '" + text + "'");
        return *value;
    }

private:
    static engine::Color ColorFrom(engine::RecordReader& r, const nlohmann::json& value, std::string_view path);
};

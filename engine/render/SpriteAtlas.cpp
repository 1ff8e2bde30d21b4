/*
 * Turns a JSON description and an image into a named set of sprites. LoadFromFile reads the text
 * and the PNG, then hands both to Parse, which checks the fields, makes each sprite with
 * Sprite::Create and stores it through Add. Sprites sit in a vector for file order and in a map
 * for lookup by name, and Add keeps the two in step. Fail builds the load errors from the source
 * and, where there is one, the field.
 */
#include "engine/render/SpriteAtlas.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/SpriteRegistry.h"

namespace engine {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& why) {
    throw std::runtime_error("Sprite atlas '" + source + "': " + (field.empty() ? "" : field + " ") + why);
}

float Number(const json& v, const std::string& source, const std::string& field) {
    if (!v.is_number()) Fail(source, field, "must be a number");
    return v.get<float>();
}

// out must have room for count floats. The index joins the field name, so a bad height in the
// third sprite is reported as sprites[2].rect[3].
void Numbers(const json& v, float* out, std::size_t count, const std::string& source, const std::string& field) {
    if (!v.is_array() || v.size() != count) Fail(source, field, "must be an array of " + std::to_string(count) + " numbers");
    for (std::size_t i = 0; i < count; ++i) out[i] = Number(v[i], source, field + "[" + std::to_string(i) + "]");
}

}  // namespace

void SpriteAtlas::Add(SpritePtr sprite) {
    if (!sprite) throw std::invalid_argument("Sprite atlas '" + name_ + "': cannot add a null sprite");
    if (byName_.contains(sprite->name()))
        throw std::invalid_argument("Sprite atlas '" + name_ + "' already has a sprite named '" + sprite->name() + "'");
    // The map copies the pointer first, because the push_back below moves sprite away and leaves
    // it null.
    byName_.emplace(sprite->name(), sprite);
    sprites_.push_back(std::move(sprite));
}

SpritePtr SpriteAtlas::Find(std::string_view spriteName) const {
    const auto it = byName_.find(spriteName);
    return it == byName_.end() ? nullptr : it->second;
}

// A miss goes straight to the registry's placeholder, without searching other atlases or asking
// for late-bound ones.
SpritePtr SpriteAtlas::GetSprite(std::string_view spriteName) const {
    if (SpritePtr s = Find(spriteName)) return s;
    return SpriteRegistry::Global().Placeholder(std::string(spriteName));
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string name, std::string_view text,
                                                std::shared_ptr<Texture2D> texture, const std::string& source) {
    if (!texture) Fail(source, "", "has no image");
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        Fail(source, "", std::string("is not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) Fail(source, "", "must hold a JSON object");

    float atlasPpu = kDefaultPixelsPerUnit;
    if (doc.contains("pixelsPerUnit")) atlasPpu = Number(doc["pixelsPerUnit"], source, "pixelsPerUnit");
    if (!(atlasPpu > 0.0f)) Fail(source, "pixelsPerUnit", "must be above 0");
    // The filter is set on the texture itself, so it holds for all sprites cut from it.
    if (doc.contains("filter")) {
        const json& f = doc["filter"];
        if (f == "Point") texture->SetFilterMode(FilterMode::Point);
        else if (f == "Bilinear") texture->SetFilterMode(FilterMode::Bilinear);
        else Fail(source, "filter", "must be \"Point\" or \"Bilinear\"");
    } else {
        texture->SetFilterMode(FilterMode::Point);
    }
    if (!doc.contains("sprites") || !doc["sprites"].is_array()) Fail(source, "sprites", "must be an array");

    auto atlas = std::make_shared<SpriteAtlas>(std::move(name));
    const json& list = doc["sprites"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = "sprites[" + std::to_string(i) + "]";
        const json& e = list[i];
        if (!e.is_object()) Fail(source, field, "must be an object");
        // e is const, and operator[] on a const json has undefined behaviour for a missing key, so
        // contains must come first.
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
            Fail(source, field + ".name", "must be a non-empty text");
        const std::string spriteName = e["name"].get<std::string>();
        if (!e.contains("rect")) Fail(source, field + ".rect", "is missing");
        float r[4];
        Numbers(e["rect"], r, 4, source, field + ".rect");
        const Rect rect(r[0], r[1], r[2], r[3]);
        // Relative to the rect's corner, not the image's: rect [16, 0, 16, 32] gives pivot (8,
        // 16).
        Vec2 pivot = rect.size() * 0.5f;
        if (e.contains("pivot")) {
            float p[2];
            Numbers(e["pivot"], p, 2, source, field + ".pivot");
            pivot = {p[0], p[1]};
        }
        float ppu = atlasPpu;
        if (e.contains("pixelsPerUnit")) ppu = Number(e["pixelsPerUnit"], source, field + ".pixelsPerUnit");
        // Create and Add report bad rects and repeated names as invalid_argument; this turns them
        // into the runtime_error used for load faults and adds the entry's index.
        try {
            atlas->Add(Sprite::Create(spriteName, texture, rect, pivot, ppu));
        } catch (const std::invalid_argument& ex) {
            Fail(source, field, ex.what());
        }
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file.string(), "", "could not be opened");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::path image = file;
    image.replace_extension(".png");
    std::shared_ptr<Texture2D> texture;
    try {
        texture = Texture2D::LoadPNG(image);
    } catch (const std::exception& e) {
        Fail(file.string(), "", std::string("has no readable image: ") + e.what());
    }
    // The stem becomes the atlas name, which lets SpriteRegistry::LoadAtlas find it again under
    // the name it was asked for.
    return Parse(file.stem().string(), text, std::move(texture), file.string());
}

}  // namespace engine

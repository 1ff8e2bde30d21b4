/*
 * Turns one JSON record into a RandomAnimationRuleTile and hands loaded tiles out by name.
 * FromJson reads the tile's defaults, then ReadRule builds each rule and ReadVariant each of its
 * variants, while small helpers supply defaults and throw errors that carry the path of the bad
 * field. Sprite and template names are resolved during reading, so templates must be known by
 * then, and sprite names are checked only if an atlas is already bound. Find and Named return the
 * shared tile, not a copy.
 */
#include "game/world/RuleTileRecord.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/content/Content.h"
#include "engine/render/SpriteRegistry.h"
#include "game/scene/BuildingCatalogue.h"
#include "game/shared/RecordFields.h"

using engine::RecordReader;
using engine::TileColliderType;
using engine::Vec3i;
using Map::RandomAnimationRuleTile;
using Kind = RandomAnimationRuleTile::Transform;

namespace {

// A piece the tile shows: art a bound atlas holds. With no atlas bound at all (a run without
// its art) every name is a placeholder, as everywhere else.
engine::SpritePtr SpriteNamed(const RecordReader& r, const std::string& name, const std::string& path) {
    if (name.empty()) throw r.Error(path, "the sprite name is empty");
    engine::SpriteRegistry& sprites = engine::SpriteRegistry::Global();
    // This branch accepts a misspelt sprite name; only with an atlas bound does a missing name
    // become an error.
    if (sprites.atlases().empty()) return sprites.GetSprite(name);
    engine::SpritePtr sprite = sprites.FindSprite(name);
    if (!sprite) throw r.Error(path, "no sprite is named '" + name + "'");
    return sprite;
}

// The object a cell gets: a template the game can make, or none.
engine::Template ObjectNamed(const RecordReader& r, const nlohmann::json& object, const std::string& path,
                             const char* field) {
    const auto it = object.find(field);
    if (it == object.end() || it->is_null()) return {};
    // An empty path means the top level, so the error says "defaultObject" with no leading dot;
    // inside a rule it reads like "rules[2].object".
    const std::string fieldPath = path.empty() ? std::string(field) : path + "." + field;
    const std::string name = r.Convert<std::string>(*it, fieldPath);
    const engine::Template* t = BuildingCatalogue::FindTemplate(name);
    if (!t) throw r.Error(fieldPath, "no object template is named '" + name + "'");
    return *t;
}

// A misspelt field is an error, not a default.
void OnlyKnownKeys(const RecordReader& r, const nlohmann::json& object, const std::string& path,
                   std::initializer_list<std::string_view> known) {
    // Stops at the first unknown key: "wieght" in the second variant of the first rule is reported
    // as "rules[0].variants[1].wieght".
    for (const auto& [key, value] : object.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw r.Error(path + "." + key, "unknown field");
}


// Matching is exact, case included. An unknown name gives nullopt instead of throwing, because
// only the caller knows the path for the error.
std::optional<Kind> KindFromName(std::string_view name) {
    if (name == "Fixed") return Kind::Fixed;
    if (name == "Rotated") return Kind::Rotated;
    if (name == "MirrorX") return Kind::MirrorX;
    if (name == "MirrorY") return Kind::MirrorY;
    if (name == "MirrorXY") return Kind::MirrorXY;
    if (name == "RotatedMirror") return Kind::RotatedMirror;
    return std::nullopt;
}

std::optional<TileColliderType> ColliderFromName(std::string_view name) {
    if (name == "None") return TileColliderType::None;
    if (name == "Sprite") return TileColliderType::Sprite;
    if (name == "Grid") return TileColliderType::Grid;
    return std::nullopt;
}

// A code has no default: each entry must be one of the three names, and a condition that does not
// matter is written out as "Any", stored as 0.
int CodeFromName(const RecordReader& r, const nlohmann::json& value, const std::string& path) {
    const std::string name = r.Convert<std::string>(value, path);
    if (name == "This") return RandomAnimationRuleTile::Neighbor::This;
    if (name == "NotThis") return RandomAnimationRuleTile::Neighbor::NotThis;
    if (name == "Any") return 0;
    throw r.Error(path, "unknown neighbour code '" + name + "' (This, NotThis or Any)");
}

template <class E>
E EnumAt(const RecordReader& r, const nlohmann::json& rule, const std::string& path, const char* field, E fallback,
         std::optional<E> (*fromName)(std::string_view)) {
    // An absent field and an explicit null both take the fallback; a name that fromName does not
    // know throws instead of falling back.
    const auto it = rule.find(field);
    if (it == rule.end() || it->is_null()) return fallback;
    const std::string fieldPath = path + "." + field;
    const std::string name = r.Convert<std::string>(*it, fieldPath);
    const std::optional<E> value = fromName(name);
    if (!value) throw r.Error(fieldPath, "unknown value '" + name + "'");
    return *value;
}

// V comes from the fallback, so passing a member's current value fixes both the type to convert to
// and the default. The defaults therefore stay in the tile's own classes.
template <class V>
V ValueAt(const RecordReader& r, const nlohmann::json& object, const std::string& path, const char* field, V fallback) {
    const auto it = object.find(field);
    if (it == object.end() || it->is_null()) return fallback;
    return r.Convert<V>(*it, path + "." + field);
}

const nlohmann::json& ArrayAt(const RecordReader& r, const nlohmann::json& object, const std::string& path,
                              const char* field) {
    // Static because the function returns a reference, which would dangle if the empty array were
    // a local. The other return points into the record's JSON, so it is valid only as long as that
    // lives.
    static const nlohmann::json kEmpty = nlohmann::json::array();
    const auto it = object.find(field);
    if (it == object.end() || it->is_null()) return kEmpty;
    if (!it->is_array()) throw r.Error(path.empty() ? std::string(field) : path + "." + field, "expected an array");
    return *it;
}

RandomAnimationRuleTile::SpriteAnimation ReadVariant(const RecordReader& r, const nlohmann::json& v,
                                                     const std::string& path) {
    if (!v.is_object()) throw r.Error(path, "expected a variant object");
    OnlyKnownKeys(r, v, path, {"frames", "minSpeed", "maxSpeed", "randomStart", "weight"});
    RandomAnimationRuleTile::SpriteAnimation out;
    const nlohmann::json& frames = ArrayAt(r, v, path, "frames");
    // A missing, null or empty "frames" all end here, since ArrayAt gives an empty array for the
    // first two.
    if (frames.empty()) throw r.Error(path + ".frames", "a variant needs at least one frame");
    // Removes any frames a new SpriteAnimation starts with, so the list holds only the record's,
    // in their written order.
    out.m_Sprites.clear();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string framePath = path + ".frames[" + std::to_string(i) + "]";
        out.m_Sprites.push_back(SpriteNamed(r, r.Convert<std::string>(frames[i], framePath), framePath));
    }
    out.m_MinAnimationSpeed = ValueAt(r, v, path, "minSpeed", out.m_MinAnimationSpeed);
    out.m_MaxAnimationSpeed = ValueAt(r, v, path, "maxSpeed", out.m_MaxAnimationSpeed);
    // Equal speeds pass. Defaults take part too: a record giving only "minSpeed" is compared with
    // the class's own maximum.
    if (out.m_MinAnimationSpeed > out.m_MaxAnimationSpeed)
        throw r.Error(path + ".minSpeed", "the minimum speed is above the maximum");
    out.m_RandomizeStartFrame = ValueAt(r, v, path, "randomStart", out.m_RandomizeStartFrame);
    out.m_RandomWeight = ValueAt(r, v, path, "weight", out.m_RandomWeight);
    // Zero is accepted. Written as a negated >= so that a NaN, which fails every comparison, is
    // refused as well.
    if (!(out.m_RandomWeight >= 0.0f)) throw r.Error(path + ".weight", "the weight is negative");
    return out;
}

RandomAnimationRuleTile::TilingRule ReadRule(const RecordReader& r, const nlohmann::json& rule, std::size_t index) {
    const std::string path = "rules[" + std::to_string(index) + "]";
    if (!rule.is_object()) throw r.Error(path, "expected a rule object");
    OnlyKnownKeys(r, rule, path,
                  {"neighbors", "offsets", "ruleTransform", "randomTransform", "collider", "perlinScale", "object",
                   "variants"});
    RandomAnimationRuleTile::TilingRule out;
    // The id is the rule's position in the file, so moving a rule changes its id.
    out.m_Id = static_cast<int>(index);

    // The count of codes read so far serves as the index in the path: a bad third code is reported
    // at neighbors[2].
    for (const auto& code : ArrayAt(r, rule, path, "neighbors"))
        out.m_Neighbors.push_back(CodeFromName(r, code, path + ".neighbors[" + std::to_string(out.m_Neighbors.size()) + "]"));
    // Absent or null keeps the default offsets, while an empty array clears them and leaves the
    // rule with none. That difference is why presence is tested here and not left to ArrayAt.
    if (rule.contains("offsets") && !rule.at("offsets").is_null()) {
        out.m_NeighborPositions.clear();
        const nlohmann::json& offsets = ArrayAt(r, rule, path, "offsets");
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const std::string p = path + ".offsets[" + std::to_string(i) + "]";
            if (!offsets[i].is_array() || offsets[i].size() != 2) throw r.Error(p, "expected an offset [x, y]");
            out.m_NeighborPositions.push_back(
                {r.Convert<int>(offsets[i][0], p + "[0]"), r.Convert<int>(offsets[i][1], p + "[1]"), 0});
        }
    }
    // Matching reads each offset once; the neighbour set cannot hold one twice.
    std::unordered_set<Vec3i> seen;
    // Reports the later of two equal offsets: [[0, 1], [1, 0], [0, 1]] fails at offsets[2].
    for (std::size_t i = 0; i < out.m_NeighborPositions.size(); ++i)
        if (!seen.insert(out.m_NeighborPositions[i]).second)
            throw r.Error(path + ".offsets[" + std::to_string(i) + "]", "the offset is repeated");

    out.m_RuleTransform = EnumAt(r, rule, path, "ruleTransform", Kind::Fixed, &KindFromName);
    out.m_RandomTransform = EnumAt(r, rule, path, "randomTransform", Kind::Fixed, &KindFromName);
    out.m_ColliderType = EnumAt(r, rule, path, "collider", TileColliderType::Sprite, &ColliderFromName);
    out.m_PerlinScale = ValueAt(r, rule, path, "perlinScale", out.m_PerlinScale);
    out.m_Object = ObjectNamed(r, rule, path, "object");

    const nlohmann::json& variants = ArrayAt(r, rule, path, "variants");
    // Unlike the neighbours and offsets, variants have no default, so a rule that leaves them out
    // is refused.
    if (variants.empty()) throw r.Error(path + ".variants", "a rule needs at least one variant");
    out.m_RandomSprites.clear();
    for (std::size_t i = 0; i < variants.size(); ++i)
        out.m_RandomSprites.push_back(ReadVariant(r, variants[i], path + ".variants[" + std::to_string(i) + "]"));
    return out;
}

}  // namespace

// Unknown top-level fields are refused before anything is built. Every field is optional here:
// without "rules" the tile has only its defaults, and without "defaultSprite" it keeps the sprite
// its class starts with.
RuleTileRecord RuleTileRecord::FromJson(RecordReader& r) {
    RecordFields::OnlyKnownFields(r, {"defaultSprite", "defaultObject", "defaultCollider", "rules"});
    RuleTileRecord record;
    record.tile = std::make_shared<RandomAnimationRuleTile>(r.name());
    if (r.Has("defaultSprite"))
        record.tile->m_DefaultSprite = SpriteNamed(r, r.Get<std::string>("defaultSprite"), "defaultSprite");
    record.tile->m_DefaultObject = ObjectNamed(r, r.json(), "", "defaultObject");
    record.tile->m_DefaultColliderType =
        RecordFields::Enum(r, "defaultCollider", TileColliderType::Sprite, &ColliderFromName);
    const nlohmann::json& rules = ArrayAt(r, r.json(), "", "rules");
    // Rules keep their order in the file, and the index passed on becomes both the id and the
    // number shown in errors.
    for (std::size_t i = 0; i < rules.size(); ++i) record.tile->m_TilingRules.push_back(ReadRule(r, rules[i], i));
    return record;
}

// Callers share one tile object, so changing it through one pointer changes it for everyone who
// holds it.
std::shared_ptr<RandomAnimationRuleTile> RuleTileRecord::Find(std::string_view name) {
    const RuleTileRecord* record = engine::Content::Shared().Find<RuleTileRecord>(kFolder, name);
    return record ? record->tile : nullptr;
}

// For references that must resolve. A user "Pond" asking for "reef" gets "Pond names the rule tile
// 'reef', which no file in RuleTiles/ defines"; use Find where a missing tile is acceptable.
std::shared_ptr<RandomAnimationRuleTile> RuleTileRecord::Named(std::string_view name, std::string_view user) {
    std::shared_ptr<RandomAnimationRuleTile> tile = Find(name);
    if (!tile)
        throw std::invalid_argument(std::string(user) + " names the rule tile '" + std::string(name) + "', which no file in " +
                                    kFolder + "/ defines");
    return tile;
}

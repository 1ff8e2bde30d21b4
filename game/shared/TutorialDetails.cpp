/*
 * Builds a tutorial hint from its content record. Unknown fields are refused first; after that
 * only index is read without a default. Vectors pass through Numbers, which fixes their length,
 * and the alignment is matched by name in a small table.
 */
#include "game/shared/TutorialDetails.h"

#include <utility>
#include <vector>

#include "game/shared/RecordFields.h"

namespace {

// A vector written as an array of n numbers.
std::vector<float> Numbers(engine::RecordReader& r, std::string_view field, std::size_t n) {
    // An absent vector becomes n zeros, so callers can index the result without asking whether the
    // field was there.
    if (!r.Has(field)) return std::vector<float>(n, 0.0f);
    const nlohmann::json& v = r.json().at(field);
    // The length must match exactly: pos takes three numbers, and [1, 2] is refused rather than
    // filled up with a zero.
    if (!v.is_array() || v.size() != n)
        throw r.Error(field, "expected an array of " + std::to_string(n) + " numbers");
    std::vector<float> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(r.Convert<float>(v[i], std::string(field) + "[" + std::to_string(i) + "]"));
    return out;
}

}  // namespace

// Matches the exact spelling, case included. An unknown name gives nullopt, which
// RecordFields::Enum turns into an error naming the field.
std::optional<engine::TextAlignment> TutorialDetails::AlignmentFromName(std::string_view name) {
    using A = engine::TextAlignment;
    static constexpr std::pair<std::string_view, A> kNames[] = {
        {"TopLeft", A::TopLeft}, {"Top", A::Top},       {"TopRight", A::TopRight},
        {"Left", A::Left},       {"Center", A::Center}, {"Right", A::Right},
        {"BottomLeft", A::BottomLeft}, {"Bottom", A::Bottom}, {"BottomRight", A::BottomRight},
    };
    for (const auto& [n, a] : kNames)
        if (n == name) return a;
    return std::nullopt;
}

TutorialDetails TutorialDetails::FromJson(engine::RecordReader& r) {
    RecordFields::OnlyKnownFields(r, {"index", "highlightAnArea", "farmArea", "market", "pos", "textTranslationID",
                                      "textToDisplay", "spriteToDisplay", "forcedOnScreen",
                                      "rectSizeForTutorialBackground", "textAlignment"});
    TutorialDetails d;
    d.name = r.name();
    // Declares index as the record's Id; the next line reads the same field again as the number
    // the hint keeps.
    r.Id("index");
    d.index = r.Get<std::int32_t>("index");
    d.highlightAnArea = r.Get<bool>("highlightAnArea", false);
    d.farmArea = r.Get<bool>("farmArea", false);
    d.market = r.Get<bool>("market", false);
    const std::vector<float> pos = Numbers(r, "pos", 3);
    d.pos = engine::Vec3(pos[0], pos[1], pos[2]);
    d.textTranslationID = r.Get<std::string>("textTranslationID", std::string());
    d.textToDisplay = r.Get<std::string>("textToDisplay", std::string());
    d.spriteToDisplay = RecordFields::Sprite(r, "spriteToDisplay");
    d.forcedOnScreen = r.Get<bool>("forcedOnScreen", false);
    const std::vector<float> size = Numbers(r, "rectSizeForTutorialBackground", 2);
    d.rectSizeForTutorialBackground = engine::Vec2(size[0], size[1]);
    // Without the field the alignment stays Center, the struct's default.
    d.textAlignment = RecordFields::Enum(r, "textAlignment", d.textAlignment, &AlignmentFromName);
    return d;
}

#pragma once
// A tutorial hint, one file each in the content folder "Tutorials". index is its unique order
// number (0 marks the start tutorial); the saved finished flags follow index order, so a new
// hint takes the next number. A world hint places its text at pos, above the farm area or above
// the first market, and can outline the farm; a forcedOnScreen hint is a full-screen panel.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/RecordReader.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Sprite.h"
#include "engine/text/TextAlignment.h"

struct TutorialDetails {
    static constexpr const char* kFolder = "Tutorials";

    std::string name;
    std::int32_t index = 0;
    bool highlightAnArea = false;
    bool farmArea = false;
    bool market = false;
    engine::Vec3 pos;
    std::string textTranslationID;
    // The text when there is no key; empty shows no text in the world form, key or not.
    std::string textToDisplay;
    engine::SpritePtr spriteToDisplay;
    bool forcedOnScreen = false;
    engine::Vec2 rectSizeForTutorialBackground;
    engine::TextAlignment textAlignment = engine::TextAlignment::Center;

    // index is also the record's Id, so two hints with one index fail the load naming both files.
    static TutorialDetails FromJson(engine::RecordReader& r);
    // The alignment written by its name ("Center", "TopLeft", ...).
    static std::optional<engine::TextAlignment> AlignmentFromName(std::string_view name);
};

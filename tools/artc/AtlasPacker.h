#pragma once
// Packs the sprites of one atlas into one picture, each with a ring of at least one transparent
// pixel around it so that no sprite bleeds into another.
#include <string>
#include <vector>

#include "tools/artc/ArtBook.h"
#include "tools/artc/ArtImage.h"

namespace artc {

struct PlacedSprite {
    ArtSprite sprite;
    int x = 0;  // its top-left pixel in the atlas picture, rows from the top
    int y = 0;
};

struct PackedAtlas {
    std::string name;
    ArtImage image;
    std::vector<PlacedSprite> sprites;  // in source order
};

class AtlasPacker {
public:
    static constexpr int kPadding = 1;
    static constexpr int kMaxSize = 16384;  // the largest texture the engine takes

    // The sprites all belong to `name`. An atlas that would not fit kMaxSize throws ArtError at
    // the first sprite's place.
    static PackedAtlas Pack(const std::string& name, std::vector<ArtSprite> sprites);
};

}  // namespace artc

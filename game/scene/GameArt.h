#pragma once
// The game's sprites: every atlas the build compiled from content/Art, bound to the sprite
// registry at start, before the scene and its content ask for sprites by name.
#include <filesystem>

class GameArt {
public:
    // <generated content>/Atlases.
    static std::filesystem::path AtlasFolder();
    // Binds every atlas of the folder and returns how many. An atlas that cannot be read is an
    // error naming it (its sprites then show placeholders); no atlas at all is an error too.
    static int LoadAtlases();
};

#pragma once
// The game's font styles as real faces for the SDL back end: the ones the back end installed are
// kept, the pixel font is read from its file. Called before the scene is built, so its texts
// start in real fonts.
#include <exception>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlFont.h"
#include "engine/core/Log.h"
#include "engine/text/FontRegistry.h"
#include "game/interface/GameFonts.h"

inline void RegisterSdlGameFonts() {
    GameFonts::Register([](const GameFonts::FontFile& f) -> std::shared_ptr<engine::Font> {
        if (auto installed = std::dynamic_pointer_cast<engine::SdlFont>(engine::FontRegistry::Find(f.name)))
            return installed;
        engine::SdlFont::Files files;
        files.paths[0] = f.regular.string();
        files.paths[1] = f.bold.string();
        try {
            return std::make_shared<engine::SdlFont>(std::string(f.name), files);
        } catch (const std::exception& e) {
            engine::Log::Warning("{0}", e.what());
            return nullptr;
        }
    });
}

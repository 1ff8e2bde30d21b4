#include "engine/backend/sdl/SdlAudioClipDecoder.h"

#include <SDL_mixer.h>

#include "engine/backend/sdl/SdlAudioClip.h"
#include "engine/core/Log.h"

namespace engine {

std::vector<std::string> SdlAudioClipDecoder::Extensions() const { return {".ogg", ".wav", ".flac", ".mp3"}; }

std::shared_ptr<AudioClip> SdlAudioClipDecoder::Decode(const std::filesystem::path& file, const std::string& name) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) {
        Log::Warning("Audio clip '{0}' could not be opened: {1}", name, SDL_GetError());
        return nullptr;
    }
    // The file is closed here, not by the mixer, which leaks it on a file it cannot decode.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk) {
        Log::Warning("Audio clip '{0}' could not be decoded: {1}", name, Mix_GetError());
        return nullptr;
    }
    return std::make_shared<SdlAudioClip>(name, chunk);
}

}  // namespace engine

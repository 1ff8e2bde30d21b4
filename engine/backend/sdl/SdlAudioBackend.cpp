/*
 * Mirrors the engine's playing sources on SDL_mixer channels. Start puts a sound on a free channel
 * and notes its owner in owners_; clips_ and shots_ then remember which channel belongs to which
 * source or one-shot. The event methods start, pause and release those voices, while OnFrame
 * renews their volumes and drops voices that ran out or lost their source. Because the mixer
 * reuses channels, Release compares the owner before it touches one.
 */
#include "engine/backend/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioClip.h"
#include "engine/backend/sdl/SdlAudioClipDecoder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Gain 0.5 becomes 64 of 128; gains above 1 are cut to full volume.
int MixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
AudioSource& Mutable(const AudioSource& s) { return const_cast<AudioSource&>(s); }
}  // namespace

// Each failure undoes the steps already taken before it returns nullptr. The decoder goes in last,
// since it converts clips to the format of the device opened above.
std::shared_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No sound: the audio system could not start ({0}).", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("No sound: the audio device could not be opened ({0}).", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    AudioClipLibrary::SetDecoder(std::make_shared<SdlAudioClipDecoder>());
    return std::make_shared<SdlAudioBackend>(Token{});
}

SdlAudioBackend::SdlAudioBackend(Token) : owners_(kChannels) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    // Decoded clips are freed with the cache, while the device still knows their format.
    AudioClipLibrary::SetDecoder(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the channel, or -1 when nothing sounds, in which case callers record no voice. The pitch
// only selects which samples play, so a later pitch change does not reach a sound already started.
int SdlAudioBackend::Start(const AudioClip* clip, float pitch, bool loop, Handle source, std::uint64_t shot) {
    const auto* sdl = dynamic_cast<const SdlAudioClip*>(clip);
    if (!sdl) return -1;  // a clip without samples (missing or made in code): silent
    Mix_Chunk* chunk = sdl->ChunkFor(pitch);
    if (!chunk) return -1;
    // The first -1 asks for any free channel, and the call fails when all are taken. A loop count
    // of -1 repeats without end, 0 plays once.
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(owners_.size())) return -1;
    owners_[static_cast<std::size_t>(ch)] = Owner{source, shot, true};
    return ch;
}

// Silences a channel only if it still belongs to this source and shot; a fadeMs of 0 cuts at once.
// A stale channel number is harmless here, as the owner no longer matches.
void SdlAudioBackend::Release(int channel, Handle source, std::uint64_t shot, int fadeMs) {
    if (channel < 0 || channel >= static_cast<int>(owners_.size())) return;
    Owner& o = owners_[static_cast<std::size_t>(channel)];
    // The channel may have been handed to another sound since.
    if (!o.busy || o.source != source || o.shot != shot) return;
    if (fadeMs > 0)
        Mix_FadeOutChannel(channel, fadeMs);
    else
        Mix_HaltChannel(channel);
    o.busy = false;
}

// Covers three cases: a paused voice resumes where it was, a running one is cut and started
// afresh, and a source without a voice gets a new one.
void SdlAudioBackend::OnPlay(const AudioSource& source, double) {
    const Handle h = source.handle();
    auto it = clips_.find(h);
    if (it != clips_.end() && it->second.paused) {
        Mix_Resume(it->second.channel);
        it->second.paused = false;
        return;
    }
    if (it != clips_.end()) {
        Release(it->second.channel, h, 0, 0);
        clips_.erase(it);
    }
    // Comes after the old voice is released, so that voice falls silent even if nothing new
    // starts.
    if (!source.isPlaying()) return;
    const int ch = Start(source.clip().get(), source.pitch(), source.loop(), h, 0);
    if (ch < 0) return;
    // A mixer channel keeps the volume of its previous sound, so it is set now instead of waiting
    // for OnFrame.
    Mix_Volume(ch, MixVolume(source.gain()));
    clips_[h] = ClipVoice{Ref<AudioSource>(Mutable(source)), ch, false};
}

void SdlAudioBackend::OnPlayOneShot(const AudioSource& source, const AudioOneShot& shot, double) {
    // Id 0 marks a source's clip in owners_, so a one-shot cannot use it.
    if (shot.id == 0) return;
    const int ch = Start(shot.clip, shot.pitch, false, source.handle(), shot.id);
    if (ch < 0) return;
    const float group = source.outputGroup() ? source.outputGroup()->ChainGain() : 1.0f;
    Mix_Volume(ch, MixVolume(shot.volume * group * AudioSystem::Current().listenerVolume()));
    // Only the shot's own volume is kept; OnFrame multiplies in the group and listener gains
    // afresh, so changes to those reach a sounding shot.
    shots_[shot.id] = ShotVoice{Ref<AudioSource>(Mutable(source)), ch, shot.volume};
}

// Touches only the source's clip; its one-shots play on.
void SdlAudioBackend::OnStop(const AudioSource& source, double) {
    const Handle h = source.handle();
    if (auto it = clips_.find(h); it != clips_.end()) {
        Release(it->second.channel, h, 0, 0);
        clips_.erase(it);
    }
}

void SdlAudioBackend::OnPause(const AudioSource& source, double) {
    if (auto it = clips_.find(source.handle()); it != clips_.end() && !it->second.paused) {
        Mix_Pause(it->second.channel);
        it->second.paused = true;
    }
}

void SdlAudioBackend::OnEnded(const AudioSource& source, double) {
    // The samples end by themselves; only the bookkeeping goes.
    clips_.erase(source.handle());
}

// Finds nothing when OnFrame has already dropped the shot, and then returns without touching the
// channel.
void SdlAudioBackend::OnOneShotEnded(const AudioSource& source, std::uint64_t id, double) {
    auto it = shots_.find(id);
    if (it == shots_.end()) return;
    // A short fade, so a one-shot cut off (or ending a moment early) does not click.
    Release(it->second.channel, source.handle(), id, 30);
    shots_.erase(it);
}

void SdlAudioBackend::OnFrame(AudioSystem& system) {
    const float listener = system.listenerVolume();
    finishedClips_.clear();
    for (auto& [h, v] : clips_) {
        AudioSource* s = v.source.Get();
        // The paused test comes first, so a paused voice stays in the map as long as its source
        // lives.
        if (!s || (!v.paused && !Mix_Playing(v.channel))) {
            finishedClips_.push_back(h);
            continue;
        }
        Mix_Volume(v.channel, MixVolume(s->gain()));
    }
    // Erasing waits until the loop above is done, because removing an entry there would invalidate
    // its iterator.
    for (const Handle& h : finishedClips_) {
        auto it = clips_.find(h);
        // A voice whose source is gone may still be sounding, perhaps looping, so its channel is
        // halted. One that ran out is already silent.
        if (it->second.source.Get() == nullptr) Release(it->second.channel, h, 0, 0);
        clips_.erase(it);
    }
    finished_.clear();
    for (auto& [id, v] : shots_) {
        AudioSource* s = v.source.Get();
        // A shot whose source is gone leaves the map, but its channel is not halted: it plays out
        // at its last volume.
        if (!s || !Mix_Playing(v.channel)) {
            finished_.push_back(id);
            continue;
        }
        const float group = s->outputGroup() ? s->outputGroup()->ChainGain() : 1.0f;
        Mix_Volume(v.channel, MixVolume(v.volume * group * listener));
    }
    for (const std::uint64_t id : finished_) shots_.erase(id);
}

int SdlAudioBackend::busyChannels() const { return Mix_Playing(-1); }

int SdlAudioBackend::ClipChannelVolume(const AudioSource& source) const {
    auto it = clips_.find(source.handle());
    // Passing -1 as the volume reads it without changing it.
    return it == clips_.end() ? -1 : Mix_Volume(it->second.channel, -1);
}

}  // namespace engine

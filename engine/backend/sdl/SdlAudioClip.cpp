/*
 * Holds a decoded chunk and makes resampled copies of it for other pitches. ChunkFor rounds the
 * pitch to a whole percentage, returns the original for 100 and otherwise looks in copies_,
 * calling MakeCopy on a miss. The device's output format, queried from the mixer, decides how
 * bytes are read as frames and whether resampling is possible. The cache is bounded, and counter_
 * stamps each use so that the copy unused for longest goes first.
 */
#include "engine/backend/sdl/SdlAudioClip.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

struct Spec {
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    bool open = false;
};

Spec OutputSpec() {
    Spec s;
    s.open = Mix_QuerySpec(&s.freq, &s.format, &s.channels) != 0;
    return s;
}

// Linear-interpolated resampling of interleaved frames; reads frame at `pos` of `frames`.
template <class T>
void Resample(const T* in, std::size_t frames, int channels, T* out, std::size_t outFrames, double step, bool reverse) {
    for (std::size_t i = 0; i < outFrames; ++i) {
        double pos = static_cast<double>(i) * step;
        if (reverse) pos = static_cast<double>(frames - 1) - pos;
        // The output length is rounded up, so positions can pass the end. With 10 frames at step
        // 0.5, output 19 lies at 9.5: reversed that is -0.5 and becomes 0; forwards, a and b are
        // both 9 and the last frame is held.
        if (pos < 0) pos = 0;
        const auto a = static_cast<std::size_t>(pos);
        const std::size_t b = a + 1 < frames ? a + 1 : a;
        const double t = pos - static_cast<double>(a);
        for (int c = 0; c < channels; ++c) {
            const double va = static_cast<double>(in[a * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]);
            const double vb = static_cast<double>(in[b * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]);
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = static_cast<T>(va + (vb - va) * t);
        }
    }
}

}  // namespace

// The base is initialised before chunk_, so the length is taken from the parameter. A null chunk
// gives length 0.
SdlAudioClip::SdlAudioClip(std::string name, Mix_Chunk* chunk)
    : AudioClip(std::move(name), chunk ? LengthOf(*chunk) : 0.0f), chunk_(chunk) {}

SdlAudioClip::~SdlAudioClip() {
    // Freeing a chunk also stops any channel still playing it.
    for (auto& [key, c] : copies_) {
        Mix_FreeChunk(c.chunk);
        // A chunk made by Mix_QuickLoad_RAW does not own its samples. They are freed separately,
        // and after the chunk, since a channel could be reading them until then.
        SDL_free(c.samples);
    }
    if (chunk_) Mix_FreeChunk(chunk_);
}

float SdlAudioClip::LengthOf(const Mix_Chunk& chunk) {
    const Spec s = OutputSpec();
    if (!s.open || s.freq <= 0 || s.channels <= 0) return 0.0f;
    const int bytes = SDL_AUDIO_BITSIZE(s.format) / 8;
    // 176400 bytes of 16-bit stereo are 44100 frames, or one second at 44100 Hz.
    const double frames = static_cast<double>(chunk.alen) / static_cast<double>(bytes * s.channels);
    return static_cast<float>(frames / s.freq);
}

int SdlAudioClip::PitchKey(float pitch) { return static_cast<int>(std::lround(static_cast<double>(pitch) * 100.0)); }

Mix_Chunk* SdlAudioClip::ChunkFor(float pitch) const {
    if (!chunk_) return nullptr;
    const int key = PitchKey(pitch);
    // Pitches that round to 0, such as 0.004, are silent too; this also keeps a zero speed out of
    // MakeCopy's division.
    if (key == 0) return nullptr;
    if (key == 100) return chunk_;
    if (auto it = copies_.find(key); it != copies_.end()) {
        // Renewed on each hit, so eviction goes by last use rather than by creation.
        it->second.made = ++counter_;
        return it->second.chunk;
    }
    return MakeCopy(key);
}

// Falls back to the original chunk when no copy can be made. That result is not cached, so the
// next request for the key tries again.
Mix_Chunk* SdlAudioClip::MakeCopy(int key) const {
    const Spec s = OutputSpec();
    if (!s.open || s.channels <= 0) return chunk_;
    const int bytes = SDL_AUDIO_BITSIZE(s.format) / 8;
    const bool s16 = SDL_AUDIO_BITSIZE(s.format) == 16 && SDL_AUDIO_ISSIGNED(s.format) && !SDL_AUDIO_ISFLOAT(s.format);
    const bool f32 = SDL_AUDIO_ISFLOAT(s.format) && SDL_AUDIO_BITSIZE(s.format) == 32;
    // The samples are read directly as Sint16 or float, which needs the host's byte order.
    const bool native = SDL_AUDIO_ISBIGENDIAN(s.format) == (SDL_BYTEORDER == SDL_BIG_ENDIAN);
    // Other sample formats play at their own pitch.
    if (!(s16 || f32) || !native) return chunk_;
    const std::size_t frameBytes = static_cast<std::size_t>(bytes * s.channels);
    const std::size_t frames = chunk_->alen / frameBytes;
    if (frames == 0) return chunk_;
    const double speed = std::fabs(static_cast<double>(key) / 100.0);
    const bool reverse = key < 0;
    // 1000 frames at key 150 give ceil(666.67) = 667 frames; at key 50 they give 2000.
    const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / speed));
    auto* out = static_cast<Uint8*>(SDL_malloc(outFrames * frameBytes));
    if (!out) return chunk_;
    if (s16)
        Resample(reinterpret_cast<const Sint16*>(chunk_->abuf), frames, s.channels, reinterpret_cast<Sint16*>(out),
                 outFrames, speed, reverse);
    else
        Resample(reinterpret_cast<const float*>(chunk_->abuf), frames, s.channels, reinterpret_cast<float*>(out),
                 outFrames, speed, reverse);
    Mix_Chunk* c = Mix_QuickLoad_RAW(out, static_cast<Uint32>(outFrames * frameBytes));
    if (!c) {
        SDL_free(out);
        return chunk_;
    }
    // Runs before the insertion, so the new copy cannot be the one dropped. Freeing a copy stops
    // any channel still playing it.
    if (copies_.size() >= kMaxPitchCopies) {
        auto oldest = copies_.begin();
        for (auto it = copies_.begin(); it != copies_.end(); ++it)
            if (it->second.made < oldest->second.made) oldest = it;
        Mix_FreeChunk(oldest->second.chunk);
        SDL_free(oldest->second.samples);
        copies_.erase(oldest);
    }
    copies_[key] = Copy{c, out, ++counter_};
    return c;
}

}  // namespace engine

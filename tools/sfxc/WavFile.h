#pragma once
// 16-bit PCM WAV files: what the synthesizer writes and what the engine's decoders read.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sfx {

struct WavFile {
    int sampleRate = 0;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved when there is more than one channel

    // The size of the file Write makes for `samples` samples.
    static std::uintmax_t FileSize(std::size_t samples) { return 44 + 2 * std::uintmax_t(samples); }
    // Throws std::runtime_error when the file cannot be written.
    static void Write(const std::filesystem::path& file, int sampleRate,
                      const std::vector<std::int16_t>& samples);
    // Reads a 16-bit PCM file; throws std::runtime_error naming the file otherwise.
    static WavFile Read(const std::filesystem::path& file);
};

}  // namespace sfx

/*
 * Finds how long a .wav clip lasts from its RIFF chunk headers, without reading a sample. Decode
 * checks the container tags, then steps from chunk to chunk until "data"; its size over the byte
 * rate from an earlier "fmt " chunk is the length in seconds. A file that does not fit this gives
 * nullptr.
 */
#include "engine/audio/WavHeaderDecoder.h"

#include <cstdint>
#include <fstream>

#include "engine/audio/AudioClip.h"

namespace engine {

std::vector<std::string> WavHeaderDecoder::Extensions() const { return {".wav"}; }

namespace {
// Built byte by byte because RIFF numbers are little-endian, whatever the host's order or the
// pointer's alignment.
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::shared_ptr<AudioClip> WavHeaderDecoder::Decode(const std::filesystem::path& file,
                                                    const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12)) return nullptr;
    if (std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
        return nullptr;
    std::uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the sample bytes.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) return nullptr;
        const std::string id(reinterpret_cast<char*>(head), 4);
        const std::uint32_t size = U32(head + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return nullptr;
            byteRate = U32(fmt + 8);
            if (U16(fmt + 12) == 0) return nullptr;  // block align
            // Skips the rest of a longer fmt chunk and the pad byte after an odd size: size 18
            // skips 2, size 19 skips 4.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            // Without an earlier fmt chunk there is nothing to divide by.
            if (byteRate == 0) return nullptr;
            // 176400 bytes at 88200 bytes a second make 2 seconds.
            return std::make_shared<AudioClip>(name, static_cast<float>(double(size) / double(byteRate)));
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
        if (!in) return nullptr;
    }
    return nullptr;
}

}  // namespace engine

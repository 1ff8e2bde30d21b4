/*
 * Writes mono 16-bit WAV files with a fixed 44-byte header and reads back 16-bit PCM files with
 * one or more channels. Numbers go through small helpers that place bytes lowest first, so the
 * result doesn't depend on the machine's byte order. Reading walks the chunks in file order, skips
 * those it doesn't know and returns at the first data chunk, which must come after the format
 * chunk.
 */
#include "tools/sfxc/WavFile.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace sfx {

namespace {

void Put32(std::ofstream& out, std::uint32_t v) {
    // 44100 is 0xAC44, so it is stored as 44 AC 00 00.
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.write(b, 4);
}
void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    out.write(b, 2);
}
std::uint32_t Get32(const unsigned char* p) {
    // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more doesn't run
    // into the sign bit of an int.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

void WavFile::Write(const std::filesystem::path& file, int sampleRate,
                    const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts all that follows this field: 36 header bytes plus the samples. For 1000 samples, data
    // is 2000, this is 2036 and the file has 2044 bytes.
    Put32(out, 36 + data);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per sample frame and bits per sample; all three follow from
    // mono 16-bit samples and must change together.
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, data);
    for (const std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    // A stream keeps its error state, so this one check covers every write above; flushing first
    // brings out errors still waiting in the buffer, such as a full disk.
    if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
}

WavFile WavFile::Read(const std::filesystem::path& file) {
    // Returns the exception instead of throwing it, so each throw stays visible where it happens.
    auto fail = [&](const std::string& why) { return std::runtime_error(file.string() + ": " + why); };
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fail("cannot be opened");
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) ||
        std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
        throw fail("is not a WAV file");
    WavFile wav;
    bool haveFormat = false;
    for (;;) {
        unsigned char head[8];
        // Running out of chunk headers means no data chunk was found.
        if (!in.read(reinterpret_cast<char*>(head), 8)) throw fail("has no sample data");
        const std::string id(reinterpret_cast<char*>(head), 4);
        const std::uint32_t size = Get32(head + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                throw fail("has a short format chunk");
            if (Get16(fmt) != 1 || Get16(fmt + 14) != 16) throw fail("is not 16-bit PCM");
            wav.channels = Get16(fmt + 2);
            wav.sampleRate = static_cast<int>(Get32(fmt + 4));
            if (wav.channels < 1) throw fail("has no channels");
            // Skips any extra format bytes and the pad byte that follows an odd-sized chunk: size
            // 18 skips 2, size 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) throw fail("has its samples before its format");
            std::error_code ec;
            // Checked before the buffer is allocated, so a damaged size field can't ask for
            // gigabytes. The read below still catches a chunk that runs past the end of the file.
            if (size > std::filesystem::file_size(file, ec) || ec) throw fail("is cut short");
            std::vector<unsigned char> bytes(size);
            if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
                throw fail("is cut short");
            // Counts samples over all channels together; an odd last byte is dropped.
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<std::int16_t>(Get16(bytes.data() + 2 * i));
            return wav;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
        if (!in) throw fail("is cut short");
    }
}

}  // namespace sfx

// libFuzzer target for the save decoder: arbitrary bytes as a MessagePack payload, and as a
// Brotli stream whose output is then decoded. Any crash, hang, leak or sanitizer report is a
// fault; a thrown error is the expected answer to bad input.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "game/save/SaveEncryption.h"
#include "game/save/SaveSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        if (auto record = SaveSerializer::Decode(bytes)) {
            // What decodes must encode and decode to the same record.
            if (SaveSerializer::Decode(SaveSerializer::Encode(*record)) != record) __builtin_trap();
        }
    } catch (const std::exception&) {
    }
    try {
        SaveSerializer::Decode(SaveEncryption::Decompress(bytes, std::size_t{1} << 20));
    } catch (const std::exception&) {
    }
    return 0;
}

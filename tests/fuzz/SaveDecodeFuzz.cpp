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
            // What decodes must encode, and decode again to the same bytes. Bytes, not records:
            // a NaN float is a valid value that never compares equal to itself.
            const auto encoded = SaveSerializer::Encode(*record);
            const auto again = SaveSerializer::Decode(encoded);
            if (!again || SaveSerializer::Encode(*again) != encoded) __builtin_trap();
        }
    } catch (const std::exception&) {
    }
    try {
        SaveSerializer::Decode(SaveEncryption::Decompress(bytes, std::size_t{1} << 20));
    } catch (const std::exception&) {
    }
    return 0;
}

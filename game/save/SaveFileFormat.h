#pragma once
// The bytes of a save file: IV (16) at 0, HMAC-SHA256 of the ciphertext (32) at 16, then the
// AES-256-CBC ciphertext at 48, whose plaintext is the Brotli stream of the MessagePack
// encoding of one SaveObject. No magic number, version or length field.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/save/SaveRecords.h"

class SaveFileFormat {
public:
    static constexpr std::size_t HmacOffset = 16;
    static constexpr std::size_t CiphertextOffset = 48;

    // Encode, compress, encrypt and lay out; a fresh IV every time.
    static std::vector<std::uint8_t> Encode(const SaveRecords::SaveObject& record, std::span<const std::uint8_t> key);
    // The reverse. Throws for a file under 48 bytes, "HMAC verification failed" for any change
    // from offset 16 on or a wrong key, and for anything that does not decompress or decode.
    // Absent when the payload is a nil.
    static std::optional<SaveRecords::SaveObject> Decode(std::span<const std::uint8_t> file,
                                                         std::span<const std::uint8_t> key);
};

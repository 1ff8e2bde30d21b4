/*
 * Turns one save record into the bytes of a file and back, holding no state of its own. Writing
 * serialises, compresses and encrypts in that order, then puts the IV and the HMAC in front of the
 * ciphertext. Reading cuts the three parts at the same offsets and undoes the steps in reverse.
 */
#include "game/save/SaveFileFormat.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Format.h"
#include "game/save/SaveEncryption.h"
#include "game/save/SaveSerializer.h"

std::vector<std::uint8_t> SaveFileFormat::Encode(const SaveRecords::SaveObject& record,
                                                 std::span<const std::uint8_t> key) {
    const auto compressed = SaveEncryption::Compress(SaveSerializer::Encode(record));
    SaveEncryption::Iv iv;
    SaveEncryption::Hmac hmac;
    const auto encrypted = SaveEncryption::Encrypt(compressed, key, iv, hmac);
    // A ciphertext of 160 bytes gives a file of 208.
    std::vector<std::uint8_t> file(CiphertextOffset + encrypted.size());
    std::copy(iv.begin(), iv.end(), file.begin());
    std::copy(hmac.begin(), hmac.end(), file.begin() + HmacOffset);
    std::copy(encrypted.begin(), encrypted.end(), file.begin() + CiphertextOffset);
    return file;
}

std::optional<SaveRecords::SaveObject> SaveFileFormat::Decode(std::span<const std::uint8_t> file,
                                                              std::span<const std::uint8_t> key) {
    // Checked first, because the cuts below are undefined on a span shorter than the header.
    if (file.size() < CiphertextOffset)
        throw std::runtime_error(engine::Format("Save file is too short ({0} bytes)", file.size()));
    const auto plain = SaveEncryption::Decrypt(file.subspan(CiphertextOffset), key, file.first(SaveEncryption::IvSize),
                                               file.subspan(HmacOffset, SaveEncryption::HmacSize));
    return SaveSerializer::Decode(SaveEncryption::Decompress(plain));
}

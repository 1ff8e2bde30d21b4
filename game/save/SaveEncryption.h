#pragma once
// The byte transforms of a save file: Brotli, AES-256-CBC with PKCS#7 padding and a fresh IV,
// and an HMAC-SHA256 of the ciphertext. Stateless; safe on any thread.
//
// Known weaknesses kept for compatibility with existing files: the same key serves AES and the
// HMAC, and the HMAC does not cover the IV (a changed IV changes only the first plaintext block,
// which then fails to decompress or decode).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class SaveEncryption {
public:
    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t IvSize = 16;
    static constexpr std::size_t HmacSize = 32;
    // Saves are written at quality 5: the quit save encodes on the main thread, and quality 11
    // stalls it for seconds on a large farm (long enough for a phone to kill the game). Any
    // quality reads back the same.
    static constexpr int BrotliQuality = 5;
    // A crafted file must not be able to exhaust memory on decompression.
    static constexpr std::size_t MaxDecompressedSize = std::size_t{64} << 20;

    using Iv = std::array<std::uint8_t, IvSize>;
    using Hmac = std::array<std::uint8_t, HmacSize>;

    // Encrypts all of `data` under a new random IV (returned in `iv`) and returns the
    // ciphertext; `hmac` receives its HMAC-SHA256 under the same key.
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                                             Iv& iv, Hmac& hmac);
    // Checks the HMAC in constant time first; any difference throws "HMAC verification failed"
    // without decrypting. A wrong padding also throws.
    static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> encrypted,
                                             std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> hmac);

    // Brotli at BrotliQuality, default window.
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> input);
    // The same at a quality of 0 to 11.
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> input, int quality);
    // Any valid Brotli stream, up to `maxOutput` bytes; longer output, a broken or truncated
    // stream, or bytes after its end throw.
    static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> input,
                                                std::size_t maxOutput = MaxDecompressedSize);
};

/*
 * Checks the encryption and the compression of save bytes, each on its own. Encrypt fills in the
 * IV and HMAC that Decrypt needs along with the same key, and Compress pairs with Decompress.
 * Round trips alone would miss a mistake made alike in both directions, so the helpers call
 * OpenSSL and Brotli directly to give independent results. Failures are compared by exception
 * text, which makes the messages and the order of the checks part of what is tested.
 */
#include "game/save/SaveEncryption.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <numeric>
#include <random>
#include <string>

#include "SaveTestBytes.h"
#include "SaveTestRecords.h"
#include "game/save/SaveSerializer.h"

namespace {

// Counts up from `first`: TestKey() is 00 to 1f and TestKey(1) is 01 to 20, so the two differ in
// every byte. The length is the 32 bytes AES-256 needs.
std::vector<std::uint8_t> TestKey(std::uint8_t first = 0) {
    std::vector<std::uint8_t> key(32);
    std::iota(key.begin(), key.end(), first);
    return key;
}

// Gives 3, 10, 17 and so on, modulo 256. As 7 is odd, the values repeat only after 256 bytes, so
// neighbouring blocks differ and a swapped or shifted block shows.
std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return v;
}

// Raw AES-256-CBC without padding removal, written apart from the code under test.
std::vector<std::uint8_t> RawCbc(bool encrypt, std::span<const std::uint8_t> in, std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> iv) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
    // With padding off, decryption leaves the pad bytes in the output where a test can see them,
    // and encryption adds none. The input must then be a whole number of 16-byte blocks.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::vector<std::uint8_t> out(in.size() + 16);
    int n = 0, m = 0;
    EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
    // The final call writes behind the n bytes already produced; the sum of both counts is the
    // real length.
    EVP_CipherFinal_ex(ctx, out.data() + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + m));
    return out;
}

// HMAC writes into the given buffer, so it is sized beforehand to the 32 bytes of a SHA-256
// result.
std::vector<std::uint8_t> RawHmac(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key) {
    std::vector<std::uint8_t> mac(32);
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), mac.data(), &len);
    return mac;
}

std::string FailureOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    // Matches none of the expected messages, so a call that wrongly succeeds fails the comparison.
    return "(no failure)";
}

TEST(SaveEncryption, CiphertextIsPkcs7PaddedCbcAndTheHmacCoversIt) {
    const auto key = TestKey();
    // The sizes surround the block boundary, where the padding changes most.
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        const auto data = Pattern(n);
        SaveEncryption::Iv iv;
        SaveEncryption::Hmac hmac;
        const auto encrypted = SaveEncryption::Encrypt(data, key, iv, hmac);
        // Padding is added even to full blocks: 15 bytes give 16, but 16 give 32.
        ASSERT_EQ(encrypted.size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(std::vector<std::uint8_t>(hmac.begin(), hmac.end()), RawHmac(encrypted, key)) << n;

        // Decrypted apart from the class: the data, then the PKCS#7 padding bytes.
        auto expected = data;
        // Runs from 1 to 16 and is never 0: for n = 17 it is 15, for n = 16 a whole block of 16s.
        const std::size_t pad = 16 - n % 16;
        expected.insert(expected.end(), pad, static_cast<std::uint8_t>(pad));
        EXPECT_EQ(RawCbc(false, encrypted, key, iv), expected) << n;

        EXPECT_EQ(SaveEncryption::Decrypt(encrypted, key, iv, hmac), data) << n;
    }
}

// Key and data are the same in both calls, so only the IV can make the ciphertexts differ.
TEST(SaveEncryption, EveryEncryptionDrawsAFreshIv) {
    const auto key = TestKey();
    const auto data = Pattern(64);
    SaveEncryption::Iv iv1, iv2;
    SaveEncryption::Hmac mac1, mac2;
    const auto c1 = SaveEncryption::Encrypt(data, key, iv1, mac1);
    const auto c2 = SaveEncryption::Encrypt(data, key, iv2, mac2);
    EXPECT_NE(iv1, iv2);
    EXPECT_NE(c1, c2);
}

TEST(SaveEncryption, AnyChangeToCiphertextOrHmacOrKeyFailsBeforeDecrypting) {
    const auto key = TestKey();
    const auto data = Pattern(40);
    SaveEncryption::Iv iv;
    SaveEncryption::Hmac hmac;
    const auto encrypted = SaveEncryption::Encrypt(data, key, iv, hmac);
    // The 40 bytes pad to 48, so the loop also reaches the block that holds the padding. A change
    // there could upset the padding too, yet the HMAC message must come first.
    for (std::size_t i = 0; i < encrypted.size(); ++i) {
        auto changed = encrypted;
        changed[i] ^= 0x01;
        EXPECT_EQ(FailureOf([&] { SaveEncryption::Decrypt(changed, key, iv, hmac); }), "HMAC verification failed") << i;
    }
    for (std::size_t i = 0; i < hmac.size(); ++i) {
        auto changed = hmac;
        changed[i] ^= 0x80;
        EXPECT_EQ(FailureOf([&] { SaveEncryption::Decrypt(encrypted, key, iv, changed); }), "HMAC verification failed") << i;
    }
    // The 31 bytes are a correct prefix, so this fails only if the length of the HMAC counts as
    // well.
    EXPECT_EQ(FailureOf([&] { SaveEncryption::Decrypt(encrypted, key, iv, std::span(hmac).first(31)); }),
              "HMAC verification failed");
    EXPECT_EQ(FailureOf([&] { SaveEncryption::Decrypt(encrypted, TestKey(1), iv, hmac); }), "HMAC verification failed");
}

TEST(SaveEncryption, AChangedIvChangesOnlyTheSameByteOfTheFirstBlock) {
    const auto key = TestKey();
    const auto data = Pattern(48);
    SaveEncryption::Iv iv;
    SaveEncryption::Hmac hmac;
    const auto encrypted = SaveEncryption::Encrypt(data, key, iv, hmac);
    auto changed = iv;
    // CBC XORs the IV into the first decrypted block, so flipping one IV bit flips the same bit of
    // data byte 5. Later blocks are XORed with the ciphertext before them and stay as they were.
    // The HMAC is taken over the ciphertext, which is unchanged, so it still matches.
    changed[5] ^= 0x40;
    auto expected = data;
    expected[5] ^= 0x40;
    EXPECT_EQ(SaveEncryption::Decrypt(encrypted, key, changed, hmac), expected);
}

TEST(SaveEncryption, AWrongPaddingUnderAValidHmacFails) {
    const auto key = TestKey();
    const std::vector<std::uint8_t> iv(16, 9);
    std::vector<std::uint8_t> block(16, 0x41);
    block.back() = 0x00;  // no PKCS#7 pad is 0
    const auto encrypted = RawCbc(true, block, key, iv);
    // The HMAC is made for this very ciphertext, so Decrypt gets past that check and reaches the
    // padding.
    const auto mac = RawHmac(encrypted, key);
    EXPECT_EQ(FailureOf([&] { SaveEncryption::Decrypt(encrypted, key, iv, mac); }),
              "Decryption failed: the ciphertext or its padding is invalid");
    // A ciphertext that is no whole number of blocks.
    const std::vector<std::uint8_t> ragged(20, 1);
    // 20 bytes are one block and 4 over. The matching HMAC again lets the cipher step be the one
    // that fails, with the same message as bad padding.
    EXPECT_EQ(FailureOf([&] { SaveEncryption::Decrypt(ragged, key, iv, RawHmac(ragged, key)); }),
              "Decryption failed: the ciphertext or its padding is invalid");
}

TEST(SaveEncryption, KeysOfAnyOtherLengthAreRefused) {
    SaveEncryption::Iv iv;
    SaveEncryption::Hmac hmac;
    for (std::size_t n : {0u, 16u, 31u, 33u, 64u}) {
        const std::vector<std::uint8_t> key(n, 1);
        EXPECT_EQ(FailureOf([&] { SaveEncryption::Encrypt(Pattern(4), key, iv, hmac); }),
                  "Encryption key has invalid length.");
        // No Encrypt has succeeded here, so there is no matching HMAC. Getting the key message
        // shows that the key's length is checked before the HMAC.
        EXPECT_EQ(FailureOf([&] { SaveEncryption::Decrypt(Pattern(16), key, iv, hmac); }),
                  "Encryption key has invalid length.");
    }
}

TEST(SaveEncryption, BrotliRoundTripsAndShrinksRepetitiveData) {
    for (std::size_t n : {0u, 1u, 1000u, 300000u}) {
        std::vector<std::uint8_t> data(n);
        // Runs of 100 equal bytes cycling through 0 to 6, a pattern that repeats every 700 bytes.
        for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>((i / 100) % 7);
        const auto compressed = SaveEncryption::Compress(data);
        // Tiny inputs are left out, since a stream has some overhead and one byte cannot shrink to
        // a tenth.
        if (n >= 1000) {
            EXPECT_LT(compressed.size(), n / 10);
        }
        EXPECT_EQ(SaveEncryption::Decompress(compressed), data) << n;
    }
}

// Brotli written apart from the class under test.
std::vector<std::uint8_t> BrotliAt(int quality, int window, std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(data.size()));
    std::size_t size = out.size();
    // `size` goes in as the room available and comes back as the bytes written, which the resize
    // then trims to.
    EXPECT_TRUE(BrotliEncoderCompress(quality, window, BROTLI_MODE_GENERIC, data.size(), data.data(), &size, out.data()));
    out.resize(size);
    return out;
}

TEST(SaveEncryption, CompressionIsAtTheSaveQualityAndAnyValidStreamIsRead) {
    const auto data = SaveSerializer::Encode(savetest::FullSaveObject());
    // Equal bytes pin both the default quality and the window, which a round trip could not tell
    // apart.
    const auto chosen = BrotliAt(SaveEncryption::BrotliQuality, BROTLI_DEFAULT_WINDOW, data);
    ASSERT_NE(chosen, BrotliAt(11, BROTLI_DEFAULT_WINDOW, data));  // the data tells the qualities apart
    EXPECT_EQ(SaveEncryption::Compress(data), chosen);
    EXPECT_EQ(SaveEncryption::Compress(data, 11), BrotliAt(11, BROTLI_DEFAULT_WINDOW, data));
    // A Brotli stream carries its own window size and needs no quality to be read, so saves
    // written with other settings must still load.
    for (int quality : {0, 1, 5, 9, 11})
        for (int window : {BROTLI_MIN_WINDOW_BITS, BROTLI_DEFAULT_WINDOW, BROTLI_MAX_WINDOW_BITS})
            EXPECT_EQ(SaveEncryption::Decompress(BrotliAt(quality, window, data)), data) << quality << "/" << window;
}

TEST(SaveEncryption, DecompressionIsCappedAndRejectsBrokenStreams) {
    const auto data = Pattern(1000);
    const auto compressed = SaveEncryption::Compress(data);
    // The cap is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999.
    EXPECT_EQ(SaveEncryption::Decompress(compressed, 1000), data);
    EXPECT_EQ(FailureOf([&] { SaveEncryption::Decompress(compressed, 999); }),
              "Save data decompresses to more than 999 bytes");

    // A bomb: far more output than input, stopped at the default cap.
    const std::vector<std::uint8_t> zeros(SaveEncryption::MaxDecompressedSize + 1, 0);
    const auto bomb = SaveEncryption::Compress(zeros);
    EXPECT_LT(bomb.size(), 100000u);
    EXPECT_NE(FailureOf([&] { SaveEncryption::Decompress(bomb); }).find("decompresses to more than"),
              std::string::npos);

    EXPECT_EQ(FailureOf([&] { SaveEncryption::Decompress(std::span(compressed).first(compressed.size() / 2)); }),
              "The compressed save data is truncated");
    auto trailing = compressed;
    // The stream itself is complete here; a single byte left over after its end is enough to
    // refuse it.
    trailing.push_back(0);
    EXPECT_EQ(FailureOf([&] { SaveEncryption::Decompress(trailing); }),
              "Bytes follow the end of the compressed save data");
    EXPECT_NE(FailureOf([&] { SaveEncryption::Decompress(savetest::FromHex("ff ff ff ff ff ff")); })
                  .find("The compressed save data is broken"),
              std::string::npos);
    // Even empty data compresses to at least one byte, so no input at all counts as a stream cut
    // short, not as an empty save.
    EXPECT_EQ(FailureOf([&] { SaveEncryption::Decompress({}); }), "The compressed save data is truncated");
}

}  // namespace

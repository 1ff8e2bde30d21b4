/*
 * Takes encoded save files apart, builds one by hand and damages others, to pin down the file's
 * byte layout and which check turns a bad file away. SaveSerializer and SaveEncryption redo the
 * steps of SaveFileFormat one by one, so the format is compared with its own parts. Failing loads
 * go through FailureOf, which turns the exception into its message for comparison.
 */
#include "game/save/SaveFileFormat.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <numeric>
#include <string>

#include "SaveTestBytes.h"
#include "SaveTestRecords.h"
#include "game/save/SaveEncryption.h"
#include "game/save/SaveSerializer.h"

using R = SaveRecords;

namespace {

// The 32 bytes count up from first, so TestKey(7) runs from 7 to 38 and differs from the default
// key at each position.
std::vector<std::uint8_t> TestKey(std::uint8_t first = 0) {
    std::vector<std::uint8_t> key(32);
    std::iota(key.begin(), key.end(), first);
    return key;
}

// Catches only what derives from std::exception; anything else thrown leaves the helper and fails
// the test.
std::string FailureOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

// Few fields are set, which keeps the file short: two tests below decode it again for each byte
// they change.
R::SaveObject SmallRecord() {
    R::SaveObject r;
    r.saveGoldAmount = 321;
    r.playerSetFarmName = std::string("Hollow End");
    r.saveTileDatasList = std::vector<R::SaveTileInfo>{{{1, 2}, 0, -1, -1, 1.0f, 1, false}};
    return r;
}

TEST(SaveFileFormat, IvHmacAndCiphertextSitAtOffsets0And16And48) {
    const auto key = TestKey();
    const auto record = SmallRecord();
    const auto file = SaveFileFormat::Encode(record, key);
    // Stops the test here if there is no ciphertext, since the spans below need at least 48 bytes.
    ASSERT_GT(file.size(), 48u);
    const auto iv = std::span(file).first(16);
    const auto mac = std::span(file).subspan(16, 32);
    const auto ciphertext = std::span(file).subspan(48);
    EXPECT_EQ(ciphertext.size() % 16, 0u);

    std::uint8_t expectedMac[32];
    unsigned int len = 0;
    // Computed with OpenSSL directly, over the ciphertext alone and with the file's key, so the
    // expected value does not come from the code under test.
    HMAC(EVP_sha256(), key.data(), 32, ciphertext.data(), ciphertext.size(), expectedMac, &len);
    EXPECT_TRUE(std::equal(mac.begin(), mac.end(), expectedMac));

    // The plaintext is the Brotli stream of the MessagePack record.
    const auto compressed = SaveEncryption::Decrypt(ciphertext, key, iv, mac);
    EXPECT_EQ(SaveEncryption::Decompress(compressed), SaveSerializer::Encode(record));
}

TEST(SaveFileFormat, TheSameRecordSavedTwiceGivesDifferentFilesThatLoadEqual) {
    const auto key = TestKey();
    const auto record = savetest::FullSaveObject();
    const auto a = SaveFileFormat::Encode(record, key);
    const auto b = SaveFileFormat::Encode(record, key);
    EXPECT_NE(a, b);
    EXPECT_EQ(SaveFileFormat::Decode(a, key), record);
    EXPECT_EQ(SaveFileFormat::Decode(b, key), record);
}

TEST(SaveFileFormat, AnyByteChangedFromOffset16OnFailsItsHmac) {
    const auto key = TestKey();
    const auto file = SaveFileFormat::Encode(SmallRecord(), key);
    for (std::size_t i = 16; i < file.size(); ++i) {
        auto changed = file;
        // Flipping all eight bits guarantees that the byte differs from before.
        changed[i] ^= 0xff;
        EXPECT_EQ(FailureOf([&] { SaveFileFormat::Decode(changed, key); }), "HMAC verification failed") << i;
    }
    EXPECT_EQ(FailureOf([&] { SaveFileFormat::Decode(file, TestKey(7)); }), "HMAC verification failed");
}

TEST(SaveFileFormat, AChangedIvIsNotCaughtByTheHmacButTheLoadStillFails) {
    // Documented weakness of the format: the IV is outside the HMAC. A change in it garbles the
    // start of the Brotli stream, which then does not decompress or decode.
    const auto key = TestKey();
    const auto file = SaveFileFormat::Encode(SmallRecord(), key);
    for (std::size_t i = 0; i < 16; ++i) {
        auto changed = file;
        changed[i] ^= 0xff;
        const std::string failure = FailureOf([&] { SaveFileFormat::Decode(changed, key); });
        EXPECT_NE(failure, "HMAC verification failed") << i;
        EXPECT_NE(failure, "(no failure)") << i;
    }
}

TEST(SaveFileFormat, FilesUnder48BytesFail) {
    const auto key = TestKey();
    // 47 is the longest length that is too short: 16 bytes of IV and 32 of HMAC make 48.
    for (std::size_t n : {0u, 1u, 16u, 47u})
        EXPECT_EQ(FailureOf([&] { SaveFileFormat::Decode(std::vector<std::uint8_t>(n, 0), key); }),
                  "Save file is too short (" + std::to_string(n) + " bytes)");
    // 48 bytes of nothing: an empty ciphertext whose HMAC does not match.
    EXPECT_EQ(FailureOf([&] { SaveFileFormat::Decode(std::vector<std::uint8_t>(48, 0), key); }),
              "HMAC verification failed");
}

TEST(SaveFileFormat, ANilPayloadLoadsAsNoRecord) {
    const auto key = TestKey();
    SaveEncryption::Iv iv;
    SaveEncryption::Hmac mac;
    // The byte c0 is MessagePack's nil. Encrypt fills iv and mac, so it must run before the file
    // is joined together.
    const auto ciphertext = SaveEncryption::Encrypt(SaveEncryption::Compress(savetest::FromHex("c0")), key, iv, mac);
    auto file = savetest::Concat({{iv.begin(), iv.end()}, {mac.begin(), mac.end()}, ciphertext});
    EXPECT_EQ(SaveFileFormat::Decode(file, key), std::nullopt);
}

}  // namespace

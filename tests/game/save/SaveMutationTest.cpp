// Random damage to a valid save file and to a valid payload: the decoders must never crash,
// hang, read out of bounds or leak (the sanitizer build checks that), and must report an error
// for every damaged file. Seeded, so a failure reproduces.
#include <gtest/gtest.h>

#include <random>

#include "SaveTestRecords.h"
#include "game/save/MessagePackReader.h"
#include "game/save/SaveEncryption.h"
#include "game/save/SaveFileFormat.h"
#include "game/save/SaveSerializer.h"

using R = SaveRecords;

namespace {

constexpr int kMutations = 4000;

std::vector<std::uint8_t> TestKey() {
    std::vector<std::uint8_t> key(32);
    for (int i = 0; i < 32; ++i) key[i] = static_cast<std::uint8_t>(0xa0 + i);
    return key;
}

enum class Damage { Flip, Truncate, Extend, Insert, Erase };

// One random change; never returns the input unchanged.
std::vector<std::uint8_t> Mutate(const std::vector<std::uint8_t>& valid, std::mt19937& rng, Damage& kind) {
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto byte = [&] { return static_cast<std::uint8_t>(pick(256)); };
    std::vector<std::uint8_t> out = valid;
    kind = static_cast<Damage>(pick(5));
    switch (kind) {
        case Damage::Flip: {
            const std::size_t flips = 1 + pick(4);
            for (std::size_t i = 0; i < flips; ++i) out[pick(out.size())] ^= static_cast<std::uint8_t>(1 + pick(255));
            if (out == valid) out[0] ^= 1;
            break;
        }
        case Damage::Truncate: out.resize(pick(valid.size())); break;
        case Damage::Extend: {
            const std::size_t n = 1 + pick(64);
            for (std::size_t i = 0; i < n; ++i) out.push_back(byte());
            break;
        }
        case Damage::Insert: {
            const std::size_t at = pick(out.size() + 1), n = 1 + pick(16);
            std::vector<std::uint8_t> extra(n);
            for (auto& b : extra) b = byte();
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
            break;
        }
        case Damage::Erase: {
            const std::size_t at = pick(out.size()), n = 1 + pick(std::min<std::size_t>(16, out.size() - at));
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
    }
    return out;
}

TEST(SaveMutation, EveryDamagedFileFailsWithAnError) {
    const auto key = TestKey();
    const auto valid = SaveFileFormat::Encode(savetest::FullSaveObject(), key);
    ASSERT_EQ(SaveFileFormat::Decode(valid, key), savetest::FullSaveObject());
    std::mt19937 rng(20240611);
    int failures = 0;
    for (int i = 0; i < kMutations; ++i) {
        Damage kind;
        const auto damaged = Mutate(valid, rng, kind);
        try {
            SaveFileFormat::Decode(damaged, key);
            ADD_FAILURE() << "mutation " << i << " (kind " << static_cast<int>(kind) << ") loaded";
        } catch (const std::exception&) {
            ++failures;
        }
    }
    EXPECT_EQ(failures, kMutations);
}

TEST(SaveMutation, DamagedPayloadsNeverCrashAndFailUnlessStillWellFormed) {
    // Inside a file the HMAC catches every change; a bare payload has no check of its own, so
    // a changed value (a flipped bool, another number) can still be a valid record. Truncations
    // and extensions always fail; whatever decodes must encode again.
    const auto valid = SaveSerializer::Encode(savetest::FullSaveObject());
    std::mt19937 rng(7);
    int decoded = 0;
    for (int i = 0; i < kMutations; ++i) {
        Damage kind;
        const auto damaged = Mutate(valid, rng, kind);
        try {
            const auto record = SaveSerializer::Decode(damaged);
            ++decoded;
            EXPECT_TRUE(kind == Damage::Flip || kind == Damage::Insert || kind == Damage::Erase) << i;
            if (record) {
                // Compared as bytes: a flip can make a NaN float, which never equals itself.
                const auto encoded = SaveSerializer::Encode(*record);
                const auto again = SaveSerializer::Decode(encoded);
                ASSERT_TRUE(again) << i;
                EXPECT_EQ(SaveSerializer::Encode(*again), encoded) << i;
            }
        } catch (const MessagePackError&) {
        }
    }
    EXPECT_LT(decoded, kMutations / 2);
}

TEST(SaveMutation, DamagedCompressedPayloadsNeverCrash) {
    const auto valid = SaveEncryption::Compress(SaveSerializer::Encode(savetest::FullSaveObject()));
    std::mt19937 rng(99);
    for (int i = 0; i < kMutations; ++i) {
        Damage kind;
        const auto damaged = Mutate(valid, rng, kind);
        try {
            SaveSerializer::Decode(SaveEncryption::Decompress(damaged));
        } catch (const std::exception&) {
        }
    }
}

}  // namespace

/*
 * Checks which MessagePack forms the reader accepts for each requested type, and that everything
 * else ends in a MessagePackError. Most cases are hexadecimal strings turned into bytes and passed
 * to one of two helpers: ReadAll wants a value and no bytes left over, ExpectFails wants the
 * exception. Tests that care about leftover bytes, nesting depth or the budget build their own
 * reader. A reader moves forward through its input, so the order of calls on it matters.
 */
#include "game/save/MessagePackReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "SaveTestBytes.h"

using savetest::FromHex;

namespace {

// Reads one value with `read` from hex and requires every byte to be consumed.
template <class F>
auto ReadAll(const char* hex, F read) {
    const auto bytes = FromHex(hex);
    MessagePackReader r(bytes);
    auto value = read(r);
    // Catches a read that returns the right value but leaves part of its payload behind, which
    // would put every later read out of step.
    EXPECT_TRUE(r.AtEnd()) << hex;
    return value;
}

template <class F>
void ExpectFails(const char* hex, F read) {
    const auto bytes = FromHex(hex);
    MessagePackReader r(bytes);
    // Another type of exception fails the test too. Where the reader stands after a failure is not
    // checked.
    EXPECT_THROW(read(r), MessagePackError) << hex;
}

const auto readInt = [](MessagePackReader& r) { return r.ReadInt(); };
const auto readFloat = [](MessagePackReader& r) { return r.ReadFloat(); };
const auto readDouble = [](MessagePackReader& r) { return r.ReadDouble(); };
const auto readBool = [](MessagePackReader& r) { return r.ReadBool(); };
const auto readText = [](MessagePackReader& r) { return r.ReadText(); };

TEST(MessagePackReader, IntegersOfAnyFormThatFit32Bits) {
    // The value decides, not the width or signedness of the form: a 64-bit integer is fine if it
    // fits. "cc c8" is unsigned and gives 200, where a signed byte would be -56, and "d0 05" is a
    // signed form holding a positive number.
    const struct {
        const char* hex;
        std::int32_t value;
    } cases[] = {
        {"00", 0},
        {"7f", 127},
        {"ff", -1},
        {"e0", -32},
        {"cc c8", 200},
        {"cd ff ff", 65535},
        {"ce 7f ff ff ff", INT32_MAX},
        {"cf 00 00 00 00 7f ff ff ff", INT32_MAX},
        {"d0 80", -128},
        {"d0 05", 5},
        {"d1 80 00", -32768},
        {"d2 80 00 00 00", INT32_MIN},
        {"d3 ff ff ff ff 80 00 00 00", INT32_MIN},
        {"d3 00 00 00 00 00 00 00 07", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadAll(c.hex, readInt), c.value) << c.hex;
}

TEST(MessagePackReader, IntegersOutsideInt32OrOfAnotherKindFail) {
    // 2^31 is just one above INT32_MAX and would turn into INT32_MIN if it were simply cast. The
    // one-byte entries are true, nil, an empty text and an empty array.
    for (const char* hex : {
             "ce b2 d0 5e 00",              // 3e9
             "ce 80 00 00 00",              // 2^31
             "cf 00 00 00 00 80 00 00 00",  // 2^31 as uint64
             "cf ff ff ff ff ff ff ff ff",
             "d3 ff ff ff ff 7f ff ff ff",  // INT32_MIN - 1
             "ca 40 a0 00 00",              // a float, even a whole one
             "c3", "c0", "a0", "90",
             "d2 00 00",                    // truncated
             "",
         })
        ExpectFails(hex, readInt);
}

TEST(MessagePackReader, FloatsReadFromFloatDoubleOrIntegerForms) {
    EXPECT_EQ(ReadAll("05", readFloat), 5.0f);
    EXPECT_EQ(ReadAll("ca 40 a0 00 00", readFloat), 5.0f);
    EXPECT_EQ(ReadAll("cb 40 14 00 00 00 00 00 00", readFloat), 5.0f);
    EXPECT_EQ(ReadAll("d0 fb", readFloat), -5.0f);
    // The largest unsigned 64-bit number must not pass through a signed type, where it would
    // become -1. As a float it rounds to 2^64.
    EXPECT_EQ(ReadAll("cf ff ff ff ff ff ff ff ff", readFloat), 18446744073709551615.0f);
    EXPECT_EQ(ReadAll("ca 80 00 00 00", readFloat), 0.0f);
    // Negative zero compares equal to zero, so its sign needs a check of its own.
    EXPECT_TRUE(std::signbit(ReadAll("ca 80 00 00 00", readFloat)));
    // A double beyond the float range narrows to infinity, as IEEE rounding does.
    EXPECT_EQ(ReadAll("cb 7f ef ff ff ff ff ff ff", readFloat), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ReadAll("cb ff ef ff ff ff ff ff ff", readFloat), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(ReadAll("cb 7f f8 00 00 00 00 00 00", readFloat)));

    EXPECT_EQ(ReadAll("ca 3f c0 00 00", readDouble), 1.5);
    EXPECT_EQ(ReadAll("cd 01 00", readDouble), 256.0);
    EXPECT_EQ(ReadAll("cb 3f b9 99 99 99 99 99 9a", readDouble), 0.1);

    // A text is not parsed as a number, even when it holds a digit: "a1 35" is the text "5". The
    // last entry has only two of its four payload bytes.
    for (const char* hex : {"c2", "c0", "a1 35", "90", "ca 00 00"}) {
        ExpectFails(hex, readFloat);
        ExpectFails(hex, readDouble);
    }
}

TEST(MessagePackReader, BooleansAreOnlyTrueOrFalse) {
    EXPECT_FALSE(ReadAll("c2", readBool));
    EXPECT_TRUE(ReadAll("c3", readBool));
    // The integers 0 and 1 do not stand in for false and true.
    for (const char* hex : {"00", "01", "c0", "a0"}) ExpectFails(hex, readBool);
}

TEST(MessagePackReader, TextsAreStrOrNil) {
    // Nil and the empty text stay distinct: one gives no value, the other an empty string.
    EXPECT_EQ(ReadAll("c0", readText), std::nullopt);
    EXPECT_EQ(ReadAll("a0", readText), std::string());
    // The same text under each of the four headers: length within the marker, then in one, two and
    // four bytes.
    EXPECT_EQ(ReadAll("a3 61 62 63", readText), "abc");
    EXPECT_EQ(ReadAll("d9 03 61 62 63", readText), "abc");
    EXPECT_EQ(ReadAll("da 00 03 61 62 63", readText), "abc");
    EXPECT_EQ(ReadAll("db 00 00 00 03 61 62 63", readText), "abc");
    for (const char* hex : {"c4 03 61 62 63",  // bin is not text
                            "a5 61 62",        // shorter than its header says
                            "db ff ff ff ff 61", "d9", "00", "90"})
        ExpectFails(hex, readText);
}

TEST(MessagePackReader, ArrayCountsAreBoundedByTheBytesThatRemain) {
    EXPECT_EQ(ReadAll("dc 00 00", [](auto& r) { return r.ReadArrayHeader(); }), 0u);
    // An element takes at least one byte, so a count above the remaining bytes cannot be true. Two
    // elements with two bytes left pass; three with two left fail at the header, before a caller
    // could reserve space for them. ReadAll does not suit here because the elements stay unread.
    const auto twoLeft = FromHex("dc 00 02 c0 c0");
    MessagePackReader ok(twoLeft);
    EXPECT_EQ(ok.ReadArrayHeader(), 2u);
    for (const char* hex : {"dd ff ff ff ff c0", "dc 00 03 c0 c0", "93 c0", "80", "c0"})
        ExpectFails(hex, [](auto& r) { return r.ReadArrayHeader(); });
}

TEST(MessagePackReader, EngineValuesAcceptAnyArrayLength) {
    EXPECT_EQ(ReadAll("92 00 00", [](auto& r) { return r.ReadVec2i(); }), engine::Vec2i(0, 0));
    EXPECT_EQ(ReadAll("92 d2 00 00 00 03 d2 ff ff ff fe", [](auto& r) { return r.ReadVec2i(); }),
              engine::Vec2i(3, -2));
    // Components that are absent become zero, so an array with only 5 gives (5, 0).
    EXPECT_EQ(ReadAll("91 05", [](auto& r) { return r.ReadVec2i(); }), engine::Vec2i(5, 0));
    EXPECT_EQ(ReadAll("90", [](auto& r) { return r.ReadVec3i(); }), engine::Vec3i(0, 0, 0));
    // Extras are skipped whatever they hold.
    EXPECT_EQ(ReadAll("94 01 02 81 a1 61 92 c0 c0 a1 7a", [](auto& r) { return r.ReadVec2i(); }),
              engine::Vec2i(1, 2));
    EXPECT_EQ(ReadAll("92 01 ca 3f c0 00 00", [](auto& r) { return r.ReadVec2(); }), engine::Vec2(1.0f, 1.5f));
    EXPECT_EQ(ReadAll("93 01 02 03", [](auto& r) { return r.ReadVec3(); }), engine::Vec3(1, 2, 3));
    // A box is an array of two vectors, and each may be short on its own: the second holds only 4
    // and gives (4, 0, 0).
    EXPECT_EQ(ReadAll("92 93 01 02 03 91 04", [](auto& r) { return r.ReadBox3i(); }),
              engine::Box3i({1, 2, 3}, {4, 0, 0}));

    // Unlike a text, a vector has no nil form.
    ExpectFails("c0", [](auto& r) { return r.ReadVec3(); });
    ExpectFails("c0", [](auto& r) { return r.ReadVec2i(); });
    ExpectFails("92 c0 93 00 00 00", [](auto& r) { return r.ReadBox3i(); });  // a nil component
    ExpectFails("92 ca 3f c0 00 00 00", [](auto& r) { return r.ReadVec2i(); });  // float in an int
    ExpectFails("82 00 00 01 01", [](auto& r) { return r.ReadVec2(); });        // a map
}

TEST(MessagePackReader, SkipConsumesExactlyOneValueOfEveryKind) {
    for (const char* hex : {
             "00", "ff", "c0", "c2", "c3", "cc 01", "cd 00 01", "ce 00 00 00 01", "cf 00 00 00 00 00 00 00 01",
             "d0 01", "d1 00 01", "d2 00 00 00 01", "d3 00 00 00 00 00 00 00 01",
             "ca 00 00 00 00", "cb 00 00 00 00 00 00 00 00",
             "a2 61 62", "d9 01 61", "da 00 01 61", "db 00 00 00 01 61",
             "c4 02 01 02", "c5 00 01 01", "c6 00 00 00 01 01",
             "d4 01 01", "d5 01 01 02", "d6 01 00 00 00 00", "d7 01 00 00 00 00 00 00 00 00",
             "d8 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
             "c7 02 05 01 02", "c8 00 01 05 01", "c9 00 00 00 01 05 01",
             "92 01 92 02 03", "dc 00 01 c0", "dd 00 00 00 01 c0",
             "82 a1 61 01 a1 62 92 01 02", "de 00 01 00 00", "df 00 00 00 01 00 00",
         }) {
        // One extra byte follows the value. Exactly one byte must remain afterwards, which shows a
        // skip that stops too early as well as one that goes too far.
        const auto bytes = FromHex(std::string(hex) + " 2a");
        MessagePackReader r(bytes);
        EXPECT_NO_THROW(r.Skip()) << hex;
        EXPECT_EQ(r.Remaining(), 1u) << hex;
    }
    // These include the marker c1, which the format never uses, and payloads shorter than
    // announced. A map counts pairs, so "82" needs four values and "82 01 02 03" is one short.
    for (const char* hex : {"c1", "c4 05 01", "d8 01 00", "c9 ff ff ff ff 01", "82 01 02 03", "df ff ff ff ff 00", ""})
        ExpectFails(hex, [](auto& r) {
            r.Skip();
            return 0;
        });
}

std::vector<std::uint8_t> NestedArrays(int depth) {
    // One-element arrays around an empty one: depth 3 gives 91 91 90. The depth must be at least
    // 1, as 0 would turn into a huge size here.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(depth - 1), 0x91);
    bytes.push_back(0x90);
    return bytes;
}

TEST(MessagePackReader, SkippedValuesObeyTheDepthLimit) {
    const auto atLimit = NestedArrays(MessagePackReader::MaxDepth);
    MessagePackReader ok(atLimit);
    EXPECT_NO_THROW(ok.Skip());
    EXPECT_TRUE(ok.AtEnd());

    // One level more than the limit, so together with the case above this fixes MaxDepth as the
    // deepest nesting still allowed.
    const auto beyond = NestedArrays(MessagePackReader::MaxDepth + 1);
    MessagePackReader deep(beyond);
    EXPECT_THROW(deep.Skip(), MessagePackError);

    // Maps count as well, and a very deep input fails without exhausting the stack.
    std::vector<std::uint8_t> maps(100000, 0x81);
    MessagePackReader mapReader(maps);
    EXPECT_THROW(mapReader.Skip(), MessagePackError);
}

TEST(MessagePackReader, ChargesBeyondTheBudgetFail) {
    const auto bytes = FromHex("a4 61 62 63 64 a4 61 62 63 64");
    // Both texts are well formed and complete, so only the budget of 6 can stop the second: 4
    // characters fit, 8 do not. The budget covers the reader's whole life, not a single call.
    MessagePackReader r(bytes, 6);
    EXPECT_EQ(r.ReadText(), "abcd");
    EXPECT_THROW(r.ReadText(), MessagePackError);
}

}  // namespace

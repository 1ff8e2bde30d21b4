/*
 * Pins the exact bytes MessagePackWriter produces. Tests write values into a fresh writer and
 * compare its buffer, or for text of many lengths its header, size and last byte, with big-endian
 * hex. A form that decodes to the same value but has another width therefore still fails. Values
 * and lengths sit on both sides of the points where the format changes its header.
 */
#include "game/save/MessagePackWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "SaveTestBytes.h"

using savetest::FromHex;
using savetest::ToHex;

namespace {

// A new writer for each value, because writes append to one buffer and earlier bytes would show in
// the result.
std::string IntForm(std::int32_t v) {
    MessagePackWriter w;
    w.WriteInt(v);
    return ToHex(w.Bytes());
}

// Non-negative values take the unsigned forms, so 200 is cc c8 and not a signed 16-bit d1 00 c8.
// Negative ones take the signed forms: -32 is the last to fit one byte, and -33 becomes d0 df,
// since 256 - 33 = 223 = 0xdf.
TEST(MessagePackWriter, IntegersTakeTheShortestForm) {
    const struct {
        std::int32_t value;
        const char* bytes;
    } cases[] = {
        {0, "00"},
        {1, "01"},
        {127, "7f"},
        {128, "cc 80"},
        {200, "cc c8"},
        {255, "cc ff"},
        {256, "cd 01 00"},
        {65535, "cd ff ff"},
        {65536, "ce 00 01 00 00"},
        {INT32_MAX, "ce 7f ff ff ff"},
        {-1, "ff"},
        {-32, "e0"},
        {-33, "d0 df"},
        {-128, "d0 80"},
        {-129, "d1 ff 7f"},
        {-32768, "d1 80 00"},
        {-32769, "d2 ff ff 7f ff"},
        {INT32_MIN, "d2 80 00 00 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(IntForm(c.value), c.bytes) << c.value;
}

TEST(MessagePackWriter, FloatsAreAlwaysFloat32AndDoublesAlwaysFloat64) {
    MessagePackWriter w;
    w.WriteFloat(0.0f);
    // Negative zero keeps its sign bit, hence the 80. The whole number 5.0f below must also stay a
    // float and not shrink to the integer byte 05.
    w.WriteFloat(-0.0f);
    w.WriteFloat(5.0f);
    w.WriteFloat(1.5f);
    EXPECT_EQ(ToHex(w.Bytes()), "ca 00 00 00 00 ca 80 00 00 00 ca 40 a0 00 00 ca 3f c0 00 00");

    MessagePackWriter d;
    d.WriteDouble(0.0);
    d.WriteDouble(5.0);
    EXPECT_EQ(ToHex(d.Bytes()), "cb 00 00 00 00 00 00 00 00 cb 40 14 00 00 00 00 00 00");
}

TEST(MessagePackWriter, BooleansAndNil) {
    MessagePackWriter w;
    w.WriteBool(false);
    w.WriteBool(true);
    w.WriteNil();
    // Absent text is written as nil, the same c0 as WriteNil. Empty text is a0, so the two stay
    // distinct.
    w.WriteText(std::nullopt);
    EXPECT_EQ(ToHex(w.Bytes()), "c2 c3 c0 c0");
}

TEST(MessagePackWriter, TextHeadersChangeAtTheirBoundaries) {
    const struct {
        std::size_t length;
        const char* header;
    } cases[] = {
        {0, "a0"},           {31, "bf"},           {32, "d9 20"},          {255, "d9 ff"},
        {256, "da 01 00"},   {65535, "da ff ff"},  {65536, "db 00 01 00 00"},
    };
    for (const auto& c : cases) {
        MessagePackWriter w;
        w.WriteText(std::string(c.length, 'x'));
        const auto header = FromHex(c.header);
        // Asserted, because first() below needs at least header.size() bytes in the buffer.
        ASSERT_EQ(w.Bytes().size(), header.size() + c.length) << c.length;
        EXPECT_EQ(ToHex(std::span(w.Bytes()).first(header.size())), c.header) << c.length;
        // With length 0 nothing follows the header, so the last byte is the header's own.
        EXPECT_EQ(w.Bytes().back(), c.length ? 'x' : header.back());
    }
}

TEST(MessagePackWriter, TextIsWrittenAsItsUtf8Bytes) {
    MessagePackWriter w;
    // Four characters but five bytes, as the second takes two in UTF-8; the header a5 counts
    // bytes.
    w.WriteText(std::string("K\xc3\xa4se"));
    EXPECT_EQ(ToHex(w.Bytes()), "a5 4b c3 a4 73 65");
}

TEST(MessagePackWriter, ArrayHeadersChangeAtTheirBoundaries) {
    const struct {
        // Arrays have no 8-bit count form, so 16 goes straight from one header byte to dc with two
        // count bytes.
        std::size_t count;
        const char* header;
    } cases[] = {{0, "90"}, {15, "9f"}, {16, "dc 00 10"}, {65535, "dc ff ff"}, {65536, "dd 00 01 00 00"}};
    for (const auto& c : cases) {
        MessagePackWriter w;
        w.WriteArrayHeader(c.count);
        EXPECT_EQ(ToHex(w.Bytes()), c.header) << c.count;
    }
}

TEST(MessagePackWriter, IntegerVectorsUseTheFiveByteFormWhateverTheValue) {
    MessagePackWriter w;
    w.WriteVec2i({3, -2});
    EXPECT_EQ(ToHex(w.Bytes()), "92 d2 00 00 00 03 d2 ff ff ff fe");

    MessagePackWriter zero;
    zero.WriteVec2i({0, 0});
    EXPECT_EQ(ToHex(zero.Bytes()), "92 d2 00 00 00 00 d2 00 00 00 00");

    MessagePackWriter v3;
    // WriteInt would give 1 and 200 shorter forms; here each component is d2 plus four bytes.
    // -70000 is 0xfffeee90 in two's complement.
    v3.WriteVec3i({1, 200, -70000});
    EXPECT_EQ(ToHex(v3.Bytes()), "93 d2 00 00 00 01 d2 00 00 00 c8 d2 ff fe ee 90");
}

TEST(MessagePackWriter, FloatVectorsAndBoxes) {
    MessagePackWriter w;
    w.WriteVec2({1.0f, 0.0f});
    w.WriteVec3({0.0f, -2.0f, 0.5f});
    EXPECT_EQ(ToHex(w.Bytes()),
              "92 ca 3f 80 00 00 ca 00 00 00 00 "
              "93 ca 00 00 00 00 ca c0 00 00 00 ca 3f 00 00 00");

    MessagePackWriter b;
    b.WriteBox3i(engine::Box3i({-5, 2, 0}, {10, 20, 1}));
    EXPECT_EQ(ToHex(b.Bytes()),
              "92 93 d2 ff ff ff fb d2 00 00 00 02 d2 00 00 00 00 "
              "93 d2 00 00 00 0a d2 00 00 00 14 d2 00 00 00 01");
    // One byte for the outer pair, then twice 1 + 3 * 5 = 16 bytes for a three-component vector.
    EXPECT_EQ(b.Bytes().size(), 33u);
}

}  // namespace

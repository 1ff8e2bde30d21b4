/*
 * Decodes MessagePack values by moving one cursor, pos_, forward over a byte span it does not own.
 * The typed reads peek at the type code, step over it once it is accepted, and take the payload
 * through TakeBigEndian or TakeSpan, which compare the size with the remaining bytes first.
 * Vectors and boxes go through ReadComponents, which combines an array header, a nesting level and
 * Skip for surplus elements. Errors throw MessagePackError without rewinding, so the cursor may
 * then stand inside a value.
 */
#include "game/save/MessagePackReader.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/Format.h"

namespace {

// Type codes of MessagePack.
constexpr std::uint8_t Nil = 0xc0, False = 0xc2, True = 0xc3;
constexpr std::uint8_t Bin8 = 0xc4, Bin16 = 0xc5, Bin32 = 0xc6;
constexpr std::uint8_t Ext8 = 0xc7, Ext16 = 0xc8, Ext32 = 0xc9;
constexpr std::uint8_t Float32 = 0xca, Float64 = 0xcb;
constexpr std::uint8_t UInt8 = 0xcc, UInt16 = 0xcd, UInt32 = 0xce, UInt64 = 0xcf;
constexpr std::uint8_t Int8 = 0xd0, Int16 = 0xd1, Int32 = 0xd2, Int64 = 0xd3;
constexpr std::uint8_t FixExt1 = 0xd4, FixExt16 = 0xd8;
constexpr std::uint8_t Str8 = 0xd9, Str16 = 0xda, Str32 = 0xdb;
constexpr std::uint8_t Array16 = 0xdc, Array32 = 0xdd, Map16 = 0xde, Map32 = 0xdf;

// The short forms keep their size in the low bits of the code: 0x93 is an array of 3, 0x82 a map
// of 2 pairs, and 0xa5 a text of 5 bytes.
bool IsFixArray(std::uint8_t c) { return (c & 0xf0) == 0x90; }
bool IsFixMap(std::uint8_t c) { return (c & 0xf0) == 0x80; }
bool IsFixStr(std::uint8_t c) { return (c & 0xe0) == 0xa0; }

std::string CodeText(std::uint8_t code) {
    static const char* digits = "0123456789abcdef";
    return std::string("0x") + digits[code >> 4] + digits[code & 15];
}

// IEEE narrowing (round to nearest), spelled out so an out-of-range double is never cast.
float NarrowToFloat(double d) {
    // NaN and the infinities skip this branch, since the plain cast below carries them over
    // unchanged.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) {
        // Halfway between FLT_MAX and 2^128 rounds up to infinity.
        const double overflowFrom = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        // FLT_MAX is 2^128 - 2^104, so the midpoint is 2^128 - 2^103. 1e39 lies above it and
        // becomes infinity; a value between FLT_MAX and the midpoint comes back as FLT_MAX.
        const float big = std::fabs(d) >= overflowFrom ? std::numeric_limits<float>::infinity() : FLT_MAX;
        return std::signbit(d) ? -big : big;
    }
    return static_cast<float>(d);
}

}  // namespace

// Only a view is stored, so the bytes must outlive the reader.
MessagePackReader::MessagePackReader(std::span<const std::uint8_t> bytes, std::size_t memoryBudget)
    : bytes_(bytes), budget_(memoryBudget) {}

std::uint8_t MessagePackReader::Peek() const {
    if (pos_ >= bytes_.size()) throw MessagePackError("unexpected end of data");
    return bytes_[pos_];
}

std::uint8_t MessagePackReader::Take() {
    const std::uint8_t c = Peek();
    ++pos_;
    return c;
}

// Checks the whole size before consuming a byte, then shifts the bytes in from the most
// significant: 0x01 0x02 gives 0x0102, which is 258. The result holds at most 8 bytes.
std::uint64_t MessagePackReader::TakeBigEndian(int size) {
    if (Remaining() < static_cast<std::size_t>(size)) throw MessagePackError("unexpected end of data");
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | bytes_[pos_++];
    return v;
}

std::span<const std::uint8_t> MessagePackReader::TakeSpan(std::uint64_t length) {
    // Compared in 64 bits before the casts to size_t, so a huge length cannot be cut down to a
    // small one that would pass.
    if (length > Remaining()) throw MessagePackError("a length runs past the end of data");
    auto s = bytes_.subspan(pos_, static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return s;
}

void MessagePackReader::Enter() {
    // Throws before counting. When MessagePackDepth's constructor fails here its destructor does
    // not run, so an increment made first would never be undone.
    if (depth_ >= MaxDepth) throw MessagePackError(engine::Format("nested deeper than {0}", MaxDepth));
    ++depth_;
}

void MessagePackReader::Charge(std::size_t bytes) {
    // Testing before subtracting keeps the unsigned budget from wrapping round to a huge value.
    // Charges are never returned, so the budget covers the total over the reader's life.
    if (bytes > budget_) throw MessagePackError("decoded data would exceed its memory limit");
    budget_ -= bytes;
}


bool MessagePackReader::TryReadNil() {
    if (Peek() != Nil) return false;
    ++pos_;
    return true;
}

bool MessagePackReader::ReadBool() {
    const std::uint8_t c = Peek();
    if (c == False || c == True) {
        ++pos_;
        return c == True;
    }
    throw MessagePackError("expected a boolean, found " + CodeText(c));
}

// Exactly one of the two outputs is set on success, and isUnsigned tells which. Two outputs are
// needed because the full uint 64 range does not fit a signed 64-bit value.
bool MessagePackReader::TryReadInteger(std::int64_t& signedValue, std::uint64_t& unsignedValue, bool& isUnsigned) {
    const std::uint8_t c = Peek();
    isUnsigned = false;
    if (c <= 0x7f) {
        ++pos_;
        signedValue = c;
        return true;
    }
    if (c >= 0xe0) {
        ++pos_;
        // Codes 0xe0 to 0xff are their own value in two's complement: 0xff is -1 and 0xe0 is -32.
        signedValue = static_cast<std::int8_t>(c);
        return true;
    }
    switch (c) {
        case UInt8:
        case UInt16:
        case UInt32:
        case UInt64: {
            ++pos_;
            const int size = c == UInt8 ? 1 : c == UInt16 ? 2 : c == UInt32 ? 4 : 8;
            unsignedValue = TakeBigEndian(size);
            isUnsigned = true;
            return true;
        }
        // The cast to the exact width brings the sign back. A payload of 0xfe arrives as 254 and
        // becomes -2 through int8_t; widened directly it would stay 254.
        case Int8: ++pos_; signedValue = static_cast<std::int8_t>(TakeBigEndian(1)); return true;
        case Int16: ++pos_; signedValue = static_cast<std::int16_t>(TakeBigEndian(2)); return true;
        case Int32: ++pos_; signedValue = static_cast<std::int32_t>(TakeBigEndian(4)); return true;
        case Int64: ++pos_; signedValue = static_cast<std::int64_t>(TakeBigEndian(8)); return true;
        default: return false;
    }
}

std::int32_t MessagePackReader::ReadInt() {
    std::int64_t s = 0;
    std::uint64_t u = 0;
    bool isUnsigned = false;
    // Kept for the error message only; a refused code has not been consumed.
    const std::uint8_t c = Peek();
    if (!TryReadInteger(s, u, isUnsigned)) throw MessagePackError("expected an integer, found " + CodeText(c));
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (isUnsigned) {
        // The range is judged by value and not by width: 5 stored as uint 64 is accepted, while
        // 0xffffffff as uint 32 is refused instead of turning into -1.
        if (u > static_cast<std::uint64_t>(hi)) throw MessagePackError("an integer does not fit 32 bits");
        return static_cast<std::int32_t>(u);
    }
    if (s < lo || s > hi) throw MessagePackError("an integer does not fit 32 bits");
    return static_cast<std::int32_t>(s);
}

double MessagePackReader::ReadDouble() {
    const std::uint8_t c = Peek();
    if (c == Float32) {
        ++pos_;
        return std::bit_cast<float>(static_cast<std::uint32_t>(TakeBigEndian(4)));
    }
    if (c == Float64) {
        ++pos_;
        return std::bit_cast<double>(TakeBigEndian(8));
    }
    std::int64_t s = 0;
    std::uint64_t u = 0;
    bool isUnsigned = false;
    if (!TryReadInteger(s, u, isUnsigned)) throw MessagePackError("expected a number, found " + CodeText(c));
    // Integers beyond 2^53 in magnitude may be rounded, as a double cannot hold each of them.
    return isUnsigned ? static_cast<double>(u) : static_cast<double>(s);
}

float MessagePackReader::ReadFloat() {
    const std::uint8_t c = Peek();
    if (c == Float32) {
        ++pos_;
        return std::bit_cast<float>(static_cast<std::uint32_t>(TakeBigEndian(4)));
    }
    if (c == Float64) {
        ++pos_;
        return NarrowToFloat(std::bit_cast<double>(TakeBigEndian(8)));
    }
    std::int64_t s = 0;
    std::uint64_t u = 0;
    bool isUnsigned = false;
    if (!TryReadInteger(s, u, isUnsigned)) throw MessagePackError("expected a number, found " + CodeText(c));
    // Converts straight to float so that rounding happens once; beyond 2^24 in magnitude,
    // neighbouring integers can give the same float.
    return isUnsigned ? static_cast<float>(u) : static_cast<float>(s);
}

std::optional<std::string> MessagePackReader::ReadText() {
    const std::uint8_t c = Peek();
    std::uint64_t length = 0;
    if (c == Nil) {
        ++pos_;
        return std::nullopt;
    } else if (IsFixStr(c)) {
        ++pos_;
        length = c & 0x1f;
    } else if (c == Str8 || c == Str16 || c == Str32) {
        ++pos_;
        length = TakeBigEndian(c == Str8 ? 1 : c == Str16 ? 2 : 4);
    } else {
        throw MessagePackError("expected a text, found " + CodeText(c));
    }
    // The order matters: the claimed length is first checked against the data, then charged, and
    // only then is the string allocated. A zero length gives a present but empty text, unlike nil.
    const auto body = TakeSpan(length);
    Charge(body.size());
    return std::string(reinterpret_cast<const char*>(body.data()), body.size());
}

// Consumes the header only. The caller reads or skips that many elements itself and holds a
// nesting level while doing so.
std::uint32_t MessagePackReader::ReadArrayHeader() {
    const std::uint8_t c = Peek();
    std::uint64_t count = 0;
    if (IsFixArray(c)) {
        ++pos_;
        count = c & 0x0f;
    } else if (c == Array16 || c == Array32) {
        ++pos_;
        count = TakeBigEndian(c == Array16 ? 2 : 4);
    } else {
        throw MessagePackError("expected an array, found " + CodeText(c));
    }
    // Every element takes at least one byte.
    if (count > Remaining()) throw MessagePackError("an array is longer than the data that remains");
    return static_cast<std::uint32_t>(count);
}

// Steps over a value without building it, so nothing is charged to the budget. Containers recurse
// once per element.
void MessagePackReader::Skip() {
    const std::uint8_t c = Take();
    if (c <= 0x7f || c >= 0xe0 || c == Nil || c == False || c == True) return;
    if (IsFixStr(c)) {
        TakeSpan(c & 0x1f);
        return;
    }
    if (IsFixArray(c) || c == Array16 || c == Array32 || IsFixMap(c) || c == Map16 || c == Map32) {
        const bool isMap = IsFixMap(c) || c == Map16 || c == Map32;
        std::uint64_t count;
        if (IsFixArray(c) || IsFixMap(c)) count = c & 0x0f;
        else count = TakeBigEndian(c == Array16 || c == Map16 ? 2 : 4);
        // A map holds a key and a value per pair, so 0x82 means 4 values to skip. The 64-bit count
        // cannot overflow here, even from a 32-bit header.
        if (isMap) count *= 2;
        // Each skipped value takes at least one byte, so a larger count can be refused before the
        // loop starts.
        if (count > Remaining()) throw MessagePackError("a container is longer than the data that remains");
        // Bounds the recursion below, and gives the level back also when a nested Skip throws.
        MessagePackDepth level(*this);
        for (std::uint64_t i = 0; i < count; ++i) Skip();
        return;
    }
    switch (c) {
        case Bin8: case Str8: TakeSpan(TakeBigEndian(1)); return;
        case Bin16: case Str16: TakeSpan(TakeBigEndian(2)); return;
        case Bin32: case Str32: TakeSpan(TakeBigEndian(4)); return;
        // The length of an ext leaves out the type byte that follows it, so a length of 3 skips 4
        // bytes.
        case Ext8: { const auto n = TakeBigEndian(1); TakeSpan(n + 1); return; }
        case Ext16: { const auto n = TakeBigEndian(2); TakeSpan(n + 1); return; }
        case Ext32: { const auto n = TakeBigEndian(4); TakeSpan(n + 1); return; }
        case Float32: TakeSpan(4); return;
        case Float64: TakeSpan(8); return;
        case UInt8: case Int8: TakeSpan(1); return;
        case UInt16: case Int16: TakeSpan(2); return;
        case UInt32: case Int32: TakeSpan(4); return;
        case UInt64: case Int64: TakeSpan(8); return;
        default: break;
    }
    if (c >= FixExt1 && c <= FixExt16) {
        // The five fixed ext codes stand for 1, 2, 4, 8 and 16 data bytes, plus the type byte:
        // 0xd6 is 2 above FixExt1, so 1 + 4 = 5 bytes are skipped.
        TakeSpan(1 + (std::uint64_t{1} << (c - FixExt1)));
        return;
    }
    // 0xc1 is the one code that gets here; the format leaves it unused.
    throw MessagePackError("invalid type code " + CodeText(c));
}

template <class T, class ReadComponent>
void MessagePackReader::ReadComponents(T* out, int count, ReadComponent read) {
    // ReadArrayHeader would refuse nil as well; testing first gives a more telling message.
    if (Peek() == Nil) throw MessagePackError("nil where a vector or box is expected");
    const std::uint32_t length = ReadArrayHeader();
    MessagePackDepth level(*this);
    // For a count of 3, an array of 2 leaves the last component value-initialized, and an array of
    // 5 has its last two elements skipped below. Both loops are needed to leave the cursor just
    // after the array.
    for (int i = 0; i < count; ++i) out[i] = static_cast<std::uint32_t>(i) < length ? read() : T{};
    for (std::uint32_t i = static_cast<std::uint32_t>(count); i < length; ++i) Skip();
}

engine::Vec2 MessagePackReader::ReadVec2() {
    float c[2];
    ReadComponents(c, 2, [&] { return ReadFloat(); });
    return {c[0], c[1]};
}

engine::Vec3 MessagePackReader::ReadVec3() {
    float c[3];
    ReadComponents(c, 3, [&] { return ReadFloat(); });
    return {c[0], c[1], c[2]};
}

engine::Vec2i MessagePackReader::ReadVec2i() {
    std::int32_t c[2];
    ReadComponents(c, 2, [&] { return ReadInt(); });
    return {c[0], c[1]};
}

engine::Vec3i MessagePackReader::ReadVec3i() {
    std::int32_t c[3];
    ReadComponents(c, 3, [&] { return ReadInt(); });
    return {c[0], c[1], c[2]};
}

engine::Box3i MessagePackReader::ReadBox3i() {
    engine::Vec3i c[2];
    // Each corner is an array of its own, so a box takes two nesting levels, and the short and
    // long array rules apply at both.
    ReadComponents(c, 2, [&] { return ReadVec3i(); });
    return {c[0], c[1]};
}

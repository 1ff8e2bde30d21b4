/*
 * Encodes values by driving msgpack-c's packer, which hands its output to the static Append
 * callback, and that adds it to bytes_. Each pack result goes through Check, which turns a failed
 * append into an exception on the C++ side. Compound values are an array header followed by their
 * components, in the order MessagePackReader expects them.
 */
#include "game/save/MessagePackWriter.h"

#include <limits>
#include <new>
#include <stdexcept>

// The packer keeps this address for its callbacks, so the object must stay where it was built.
MessagePackWriter::MessagePackWriter() { msgpack_packer_init(&packer_, this, &MessagePackWriter::Append); }

int MessagePackWriter::Append(void* self, const char* data, std::size_t length) {
    // Called from the packer's C code: report failure by value, not by unwinding through it.
    try {
        auto& bytes = static_cast<MessagePackWriter*>(self)->bytes_;
        const auto* p = reinterpret_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + length);
        return 0;
    } catch (...) {
        return -1;
    }
}

void MessagePackWriter::Check(int packResult) {
    // The exception caught in Append is lost by now, so any failure surfaces as bad_alloc.
    if (packResult != 0) throw std::bad_alloc();
}

void MessagePackWriter::WriteNil() { Check(msgpack_pack_nil(&packer_)); }

void MessagePackWriter::WriteBool(bool value) {
    Check(value ? msgpack_pack_true(&packer_) : msgpack_pack_false(&packer_));
}

// 5 takes one byte, while 200 becomes 0xcc 0xc8, an unsigned form, although the argument is
// signed.
void MessagePackWriter::WriteInt(std::int32_t value) { Check(msgpack_pack_int32(&packer_, value)); }

void MessagePackWriter::WriteFloat(float value) { Check(msgpack_pack_float(&packer_, value)); }

void MessagePackWriter::WriteDouble(double value) { Check(msgpack_pack_double(&packer_, value)); }

void MessagePackWriter::WriteText(const std::optional<std::string>& text) {
    if (!text) {
        WriteNil();
        return;
    }
    WriteString(*text);
}

void MessagePackWriter::WriteString(std::string_view text) {
    // The largest header holds a 32-bit length. Testing first means a refused text leaves no
    // output behind.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("Text too long for the save format");
    // The header announces a size in bytes and the body must supply just that many, or later
    // values would be misread.
    Check(msgpack_pack_str(&packer_, text.size()));
    Check(msgpack_pack_str_body(&packer_, text.data(), text.size()));
}

// Writes no elements: the caller must follow with exactly `count` values.
void MessagePackWriter::WriteArrayHeader(std::size_t count) {
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("List too long for the save format");
    Check(msgpack_pack_array(&packer_, count));
}

void MessagePackWriter::WriteVec2(const engine::Vec2& v) {
    WriteArrayHeader(2);
    WriteFloat(v.x);
    WriteFloat(v.y);
}

void MessagePackWriter::WriteVec3(const engine::Vec3& v) {
    WriteArrayHeader(3);
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}

void MessagePackWriter::WriteVec2i(const engine::Vec2i& v) {
    WriteArrayHeader(2);
    Check(msgpack_pack_fix_int32(&packer_, v.x));
    Check(msgpack_pack_fix_int32(&packer_, v.y));
}

void MessagePackWriter::WriteVec3i(const engine::Vec3i& v) {
    WriteArrayHeader(3);
    Check(msgpack_pack_fix_int32(&packer_, v.x));
    Check(msgpack_pack_fix_int32(&packer_, v.y));
    Check(msgpack_pack_fix_int32(&packer_, v.z));
}

// Has a fixed size of 33 bytes: 1 for the outer header and 16 for each vector, which is 1 + 3 * 5.
void MessagePackWriter::WriteBox3i(const engine::Box3i& b) {
    WriteArrayHeader(2);
    WriteVec3i(b.position);
    WriteVec3i(b.size);
}

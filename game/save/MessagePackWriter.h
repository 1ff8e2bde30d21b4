#pragma once
// Writes the value forms of the save payload. The numbers and headers come from msgpack-c's
// packer; this class only fixes which form each kind of value takes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <msgpack/pack.h>

#include "engine/math/Box3i.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"

class MessagePackWriter {
public:
    MessagePackWriter();
    MessagePackWriter(const MessagePackWriter&) = delete;
    MessagePackWriter& operator=(const MessagePackWriter&) = delete;

    void WriteNil();
    void WriteBool(bool value);
    // Shortest integer form (enumerations too).
    void WriteInt(std::int32_t value);
    // Always 0xca + 4 bytes, also for 0 and whole values.
    void WriteFloat(float value);
    // Always 0xcb + 8 bytes.
    void WriteDouble(double value);
    // nil when absent, else str with the shortest header.
    void WriteText(const std::optional<std::string>& text);
    void WriteString(std::string_view text);
    void WriteArrayHeader(std::size_t count);

    void WriteVec2(const engine::Vec2& v);
    void WriteVec3(const engine::Vec3& v);
    // Integer vectors always use the 5-byte int 32 form per component.
    void WriteVec2i(const engine::Vec2i& v);
    void WriteVec3i(const engine::Vec3i& v);
    void WriteBox3i(const engine::Box3i& b);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

private:
    static int Append(void* self, const char* data, std::size_t length);
    void Check(int packResult);

    std::vector<std::uint8_t> bytes_;
    msgpack_packer packer_{};
};

#pragma once
// Reads the value forms of the save payload from untrusted bytes. Every length is checked
// against the bytes that remain, containers may nest at most MaxDepth deep (skipped values
// included), and what a decode may allocate is charged against a fixed budget, so no input
// can make it read out of bounds, recurse without end or exhaust memory.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/math/Box3i.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec2i.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec3i.h"

// A payload that does not decode; the whole decode fails with it.
class MessagePackError : public std::runtime_error {
public:
    explicit MessagePackError(const std::string& what) : std::runtime_error("Save data does not decode: " + what) {}
};

class MessagePackReader {
public:
    static constexpr int MaxDepth = 500;
    // Far above what a real farm decodes to, far below what would hurt.
    static constexpr std::size_t DefaultMemoryBudget = std::size_t{256} << 20;

    explicit MessagePackReader(std::span<const std::uint8_t> bytes,
                               std::size_t memoryBudget = DefaultMemoryBudget);

    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    // Consumes a nil if one comes next.
    bool TryReadNil();
    bool ReadBool();
    // Any integer form whose value fits 32 bits.
    std::int32_t ReadInt();
    // float 32, float 64 (narrowed) or any integer form.
    float ReadFloat();
    double ReadDouble();
    // nil gives absent; only str is text (bin is not).
    std::optional<std::string> ReadText();
    // An array header; the count is at most the bytes that remain.
    std::uint32_t ReadArrayHeader();
    // Skips one whole value of any kind.
    void Skip();

    // Engine values: nil fails; an array of any length, missing components 0, extras skipped.
    engine::Vec2 ReadVec2();
    engine::Vec3 ReadVec3();
    engine::Vec2i ReadVec2i();
    engine::Vec3i ReadVec3i();
    engine::Box3i ReadBox3i();

    // Nesting of containers being read; Enter throws beyond MaxDepth.
    void Enter();
    void Leave() { --depth_; }
    // Accounts for memory the decoded values will hold.
    void Charge(std::size_t bytes);

private:
    std::uint8_t Peek() const;
    std::uint8_t Take();
    std::uint64_t TakeBigEndian(int size);
    std::span<const std::uint8_t> TakeSpan(std::uint64_t length);
    // Reads any integer form, widened; false (nothing consumed) for any other code.
    bool TryReadInteger(std::int64_t& signedValue, std::uint64_t& unsignedValue, bool& isUnsigned);
    // Components of an engine value: reads `count` with `read`, zero-fills, skips extras.
    template <class T, class ReadComponent>
    void ReadComponents(T* out, int count, ReadComponent read);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::size_t budget_;
};

// Holds one level of nesting for the life of a scope.
class MessagePackDepth {
public:
    explicit MessagePackDepth(MessagePackReader& reader) : reader_(reader) { reader_.Enter(); }
    ~MessagePackDepth() { reader_.Leave(); }
    MessagePackDepth(const MessagePackDepth&) = delete;
    MessagePackDepth& operator=(const MessagePackDepth&) = delete;

private:
    MessagePackReader& reader_;
};

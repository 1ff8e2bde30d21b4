#pragma once
// NativeBuffer<T>: a persistent array that lives across frames until Dispose(), used as the input
// of transform jobs. Jobs never read it directly: scheduling copies what they need.
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

template <class T>
class NativeBuffer {
public:
    NativeBuffer() = default;
    explicit NativeBuffer(int length) { Allocate(length); }
    NativeBuffer(NativeBuffer&&) noexcept = default;
    NativeBuffer& operator=(NativeBuffer&&) noexcept = default;
    NativeBuffer(const NativeBuffer&) = delete;
    NativeBuffer& operator=(const NativeBuffer&) = delete;

    // length elements, value-initialised (cleared). A negative length throws std::invalid_argument.
    void Allocate(int length) {
        if (length < 0) throw std::invalid_argument("NativeBuffer length " + std::to_string(length));
        data_.assign(static_cast<std::size_t>(length), T{});
        created_ = true;
    }
    void Dispose() {
        data_.clear();
        data_.shrink_to_fit();
        created_ = false;
    }
    bool IsCreated() const { return created_; }
    int length() const { return static_cast<int>(data_.size()); }

    // Checked: std::out_of_range outside 0..length-1 (and on a disposed buffer).
    T& operator[](int i) { return data_.at(Index(i)); }
    const T& operator[](int i) const { return data_.at(Index(i)); }
    std::span<T> span() { return data_; }
    std::span<const T> span() const { return data_; }
    // Same length required (std::invalid_argument otherwise).
    void CopyFrom(std::span<const T> source) {
        if (source.size() != data_.size())
            throw std::invalid_argument("NativeBuffer::CopyFrom: " + std::to_string(source.size()) + " values into " +
                                        std::to_string(data_.size()));
        std::copy(source.begin(), source.end(), data_.begin());
    }

private:
    static std::size_t Index(int i) {
        if (i < 0) throw std::out_of_range("NativeBuffer index " + std::to_string(i));
        return static_cast<std::size_t>(i);
    }
    std::vector<T> data_;
    bool created_ = false;
};

}  // namespace engine

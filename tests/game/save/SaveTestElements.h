#pragma once
// The elements of a save record as written: which of them differ between two records.
#include <cstdint>
#include <span>
#include <vector>

#include "game/save/MessagePackReader.h"
#include "game/save/SaveSerializer.h"

namespace savetest {

// The bytes of each element of an encoded record.
inline std::vector<std::vector<std::uint8_t>> Elements(const std::vector<std::uint8_t>& bytes) {
    MessagePackReader r(bytes);
    const std::uint32_t count = r.ReadArrayHeader();
    std::vector<std::vector<std::uint8_t>> out;
    std::size_t at = bytes.size() - r.Remaining();
    for (std::uint32_t i = 0; i < count; ++i) {
        r.Skip();
        const std::size_t next = bytes.size() - r.Remaining();
        out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(next));
        at = next;
    }
    return out;
}

// The element numbers (the record's keys) where a and b are written differently.
template <class Record>
std::vector<int> DifferingElements(const Record& a, const Record& b) {
    const auto ea = Elements(SaveSerializer::EncodeRecord(a));
    const auto eb = Elements(SaveSerializer::EncodeRecord(b));
    std::vector<int> differ;
    for (std::size_t i = 0; i < ea.size() && i < eb.size(); ++i)
        if (ea[i] != eb[i]) differ.push_back(static_cast<int>(i));
    return differ;
}

}  // namespace savetest

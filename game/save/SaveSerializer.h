#pragma once
// The one codec of save payloads: a record is a MessagePack array of its elements in key order,
// with no names or type tags (see MessagePackWriter and MessagePackReader for the value forms).
//
// Reading: a record array may be shorter (missing elements keep their defaults) or longer
// (extra elements of any kind are skipped) than the record. Nil gives an absent record, text
// or list, but a nil inside a list of records is rejected, since such a list holds records by
// value. Bytes after the top-level value are rejected: a file the game wrote has none. Any
// failure throws MessagePackError and yields no record at all.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/save/SaveRecords.h"

class SaveSerializer {
public:
    static std::vector<std::uint8_t> Encode(const SaveRecords::SaveObject& record);
    // Absent when the payload is a nil.
    static std::optional<SaveRecords::SaveObject> Decode(std::span<const std::uint8_t> bytes);

    // The same for any single record type of SaveRecords (and Beehive::Pollen).
    template <class Record>
    static std::vector<std::uint8_t> EncodeRecord(const Record& record);
    template <class Record>
    static std::optional<Record> DecodeRecord(std::span<const std::uint8_t> bytes);
};

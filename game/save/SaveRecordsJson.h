#pragma once
// The JSON form of the save records that old text saves hold: one object per record whose
// members are the record's field names; nested records are objects, lists and arrays JSON
// arrays (null for an absent list or text), enumerations numbers, vectors objects with x, y
// (and z) and a box {"position": vector, "size": vector}. Reading is by member name: a member
// the record lacks is ignored and a field the text lacks keeps its default.
//
// The text is outside input: it is read whole, at most 64 MiB and 64 levels deep, and a member
// of the wrong type fails the whole read. Every failure throws SaveRecordsJsonError.
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/save/SaveRecords.h"

class SaveRecordsJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveRecordsJson {
public:
    static constexpr std::size_t kMaxBytes = 64u * 1024u * 1024u;
    static constexpr int kMaxDepth = 64;

    static SaveRecords::SaveObject Read(std::string_view text);
    // The same form written (the old saves' writer; the game writes none, tests and
    // benchmarks make old saves with it).
    static std::string Write(const SaveRecords::SaveObject& record);
    // The number of members a record object has (every field of SaveObject).
    static std::size_t SaveObjectMemberCount();
};

#pragma once
// What a record type's FromJson sees: one content file, already parsed. Every getter names the
// file and the field when it fails, so a bad file is reported as exactly that.
//
//   struct Item {
//       std::string name, id;
//       int price = 0;
//       ContentRef<PlantData> plant;
//       static Item FromJson(RecordReader& r) {
//           Item i;
//           i.name = r.name();
//           i.id = r.Id("Id");
//           i.price = r.Get<int>("price", 0);
//           i.plant = r.RefByName<PlantData>("linkedPlant", "Plants");
//           return i;
//       }
//   };
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRef.h"

namespace engine {

enum class Presence { Optional, Required };
enum class RefKind { ByName, ById };

class RecordReader;

namespace detail {

// The records of one folder, all of one type.
struct FolderBase {
    virtual ~FolderBase() = default;
    std::string folder;
    std::type_index type = typeid(void);
    std::string typeName;
    std::vector<std::string> files;    // per record, for errors
    std::vector<const void*> records;  // in ordinal file-name order
    std::unordered_map<std::string, std::size_t> byName;
    std::unordered_map<std::string, std::size_t> byId;
    std::vector<std::string> idFields;  // the field each record's Id came from
};

template <class T>
struct Folder final : FolderBase {
    std::vector<std::unique_ptr<const T>> owned;
    std::vector<const T*> view;
};

class LoadContext;
using FolderLoader = std::unique_ptr<FolderBase> (*)(const std::filesystem::path& dir,
                                                     const std::string& folder, LoadContext& context);

// The load in progress: folders still to read and references still to resolve.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The folder must be loaded as type in this load (or already be). file/field: who asks.
    virtual void Need(const std::string& folder, std::type_index type, const std::string& typeName,
                      FolderLoader loader, const std::string& file, const std::string& field) = 0;
    virtual void AddSlot(std::shared_ptr<RefSlot> slot) = 0;
};

// Every *.json file directly in dir, by file name in ordinal (byte) order; hidden files skipped.
// A missing folder lists nothing.
std::vector<std::string> ListRecordFiles(const std::filesystem::path& dir);
// Parses one record file; a file that is not JSON or not an object throws ContentError.
nlohmann::json ParseRecordFile(const std::filesystem::path& path);
// Adds one record to a folder, checking that its Id is unique there (the error names both files).
void RegisterRecord(FolderBase& folder, const std::string& name, const std::string& file,
                    const std::optional<std::string>& id, const std::string& idField, const void* record);
std::string TypeNameOf(const std::type_info& type);

template <class T>
std::unique_ptr<FolderBase> LoadFolderAs(const std::filesystem::path& dir, const std::string& folder,
                                         LoadContext& context);

}  // namespace detail

class RecordReader {
public:
    RecordReader(std::filesystem::path file, std::string name, const nlohmann::json& json,
                 detail::LoadContext* context)
        : file_(std::move(file)),
          fileText_(file_.string()),
          name_(std::move(name)),
          json_(json),
          context_(context) {}

    // The record name: the file name without ".json".
    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    const nlohmann::json& json() const { return json_; }
    // The field is present and not null.
    bool Has(std::string_view field) const {
        const auto it = json_.find(field);
        return it != json_.end() && !it->is_null();
    }

    // A required field. Integers must be whole numbers in range, floats any number, strings
    // strings, bools bools; other types use nlohmann-json's conversion.
    template <class V>
    V Get(std::string_view field) const {
        const auto it = json_.find(field);
        if (it == json_.end() || it->is_null()) throw Error(field, "missing required field");
        return Convert<V>(*it, field);
    }
    // An optional field: fallback when absent or null; a present value of the wrong kind fails.
    template <class V>
    V Get(std::string_view field, V fallback) const {
        const auto it = json_.find(field);
        if (it == json_.end() || it->is_null()) return fallback;
        return Convert<V>(*it, field);
    }
    // Converts a value found elsewhere in the record (inside an array or object); fieldPath
    // names it in errors, e.g. "recipe[2].count".
    template <class V>
    V Convert(const nlohmann::json& value, std::string_view fieldPath) const;

    // The record's Id (text, or a whole number read as its decimal text); required and unique
    // within the folder.
    std::string Id(std::string_view field = "Id") {
        const auto it = json_.find(field);
        if (it == json_.end() || it->is_null()) throw Error(field, "missing required field");
        std::string id = IdText(*it, field);
        if (id.empty()) throw Error(field, "the Id is empty");
        id_ = id;
        idField_ = std::string(field);
        return id;
    }

    // A reference to a record of folder, by that record's name or Id.
    template <class U>
    ContentRef<U> Ref(std::string_view field, std::string_view folder, RefKind kind,
                      Presence presence = Presence::Optional) {
        const auto it = json_.find(field);
        if (it == json_.end() || it->is_null()) {
            if (presence == Presence::Required) throw Error(field, "missing required field");
            return {};
        }
        return RefFromValue<U>(*it, field, folder, kind);
    }
    template <class U>
    ContentRef<U> RefByName(std::string_view field, std::string_view folder,
                            Presence presence = Presence::Optional) {
        return Ref<U>(field, folder, RefKind::ByName, presence);
    }
    template <class U>
    ContentRef<U> RefById(std::string_view field, std::string_view folder,
                          Presence presence = Presence::Optional) {
        return Ref<U>(field, folder, RefKind::ById, presence);
    }
    // An array of references; absent or null gives an empty list. Null entries stay empty refs.
    template <class U>
    std::vector<ContentRef<U>> RefList(std::string_view field, std::string_view folder, RefKind kind,
                                       Presence presence = Presence::Optional) {
        std::vector<ContentRef<U>> refs;
        const auto it = json_.find(field);
        if (it == json_.end() || it->is_null()) {
            if (presence == Presence::Required) throw Error(field, "missing required field");
            return refs;
        }
        if (!it->is_array()) throw Error(field, "expected an array of references");
        refs.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& v = (*it)[i];
            const std::string path = std::string(field) + "[" + std::to_string(i) + "]";
            refs.push_back(v.is_null() ? ContentRef<U>() : RefFromValue<U>(v, path, folder, kind));
        }
        return refs;
    }
    template <class U>
    std::vector<ContentRef<U>> RefListByName(std::string_view field, std::string_view folder) {
        return RefList<U>(field, folder, RefKind::ByName);
    }
    template <class U>
    std::vector<ContentRef<U>> RefListById(std::string_view field, std::string_view folder) {
        return RefList<U>(field, folder, RefKind::ById);
    }
    // A reference from a value found elsewhere in the record; fieldPath names it in errors.
    template <class U>
    ContentRef<U> RefFromValue(const nlohmann::json& value, std::string_view fieldPath,
                               std::string_view folder, RefKind kind);

    // The error to throw for a field of this file.
    ContentError Error(std::string_view field, std::string_view message) const {
        return ContentError(fileText_, std::string(field), std::string(message));
    }

    // Filled by Id(); read by the folder loader.
    const std::optional<std::string>& id() const { return id_; }
    const std::string& idField() const { return idField_; }

private:
    std::string IdText(const nlohmann::json& v, std::string_view field) const {
        if (v.is_string()) return v.get<std::string>();
        if (v.is_number_integer()) return v.dump();
        throw Error(field, "expected a text or a whole number");
    }

    std::filesystem::path file_;
    std::string fileText_;
    std::string name_;
    const nlohmann::json& json_;
    detail::LoadContext* context_;
    std::optional<std::string> id_;
    std::string idField_;
};

template <class V>
V RecordReader::Convert(const nlohmann::json& value, std::string_view fieldPath) const {
    if constexpr (std::is_same_v<V, bool>) {
        if (!value.is_boolean()) throw Error(fieldPath, "expected true or false");
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
        if (!value.is_number_integer()) throw Error(fieldPath, "expected a whole number");
        if constexpr (std::is_signed_v<V>) {
            if (value.is_number_unsigned() &&
                value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<V>::max()))
                throw Error(fieldPath, "number out of range");
            if (!value.is_number_unsigned()) {
                const auto v = value.get<std::int64_t>();
                if (v < std::numeric_limits<V>::min() || v > std::numeric_limits<V>::max())
                    throw Error(fieldPath, "number out of range");
            }
        } else {
            if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<V>::max())
                throw Error(fieldPath, "expected a whole number of 0 or more, in range");
        }
        return value.get<V>();
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!value.is_number()) throw Error(fieldPath, "expected a number");
        return value.get<V>();
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!value.is_string()) throw Error(fieldPath, "expected a text");
        return value.get<std::string>();
    } else {
        try {
            return value.get<V>();
        } catch (const nlohmann::json::exception& e) {
            throw Error(fieldPath, std::string("wrong kind of value: ") + e.what());
        }
    }
}

template <class U>
ContentRef<U> RecordReader::RefFromValue(const nlohmann::json& value, std::string_view fieldPath,
                                         std::string_view folder, RefKind kind) {
    auto slot = std::make_shared<detail::RefSlot>();
    slot->folder = std::string(folder);
    slot->byId = kind == RefKind::ById;
    slot->type = typeid(U);
    slot->typeName = detail::TypeNameOf(typeid(U));
    slot->file = fileText_;
    slot->field = std::string(fieldPath);
    if (kind == RefKind::ById) {
        slot->key = IdText(value, fieldPath);
    } else {
        if (!value.is_string())
            throw Error(fieldPath, "expected the name of a record in '" + slot->folder + "'");
        slot->key = value.get<std::string>();
    }
    if (!context_) throw Error(fieldPath, "references can only be read while content loads");
    context_->Need(slot->folder, slot->type, slot->typeName, &detail::LoadFolderAs<U>, slot->file,
                   slot->field);
    context_->AddSlot(slot);
    return ContentRef<U>(std::move(slot));
}

namespace detail {

template <class T>
std::unique_ptr<FolderBase> LoadFolderAs(const std::filesystem::path& dir, const std::string& folder,
                                         LoadContext& context) {
    auto result = std::make_unique<Folder<T>>();
    result->folder = folder;
    result->type = typeid(T);
    result->typeName = TypeNameOf(typeid(T));
    for (const std::string& fileName : ListRecordFiles(dir)) {
        const std::filesystem::path path = dir / fileName;
        const std::string name = fileName.substr(0, fileName.size() - 5);  // without ".json"
        const nlohmann::json json = ParseRecordFile(path);
        RecordReader reader(path, name, json, &context);
        std::unique_ptr<const T> record;
        try {
            record = std::make_unique<const T>(T::FromJson(reader));
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            throw ContentError(path.string(), "", e.what());
        }
        RegisterRecord(*result, name, path.string(), reader.id(), reader.idField(), record.get());
        result->view.push_back(record.get());
        result->owned.push_back(std::move(record));
    }
    return result;
}

}  // namespace detail

}  // namespace engine

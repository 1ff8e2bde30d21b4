#pragma once
// The game's authored data: content/<Folder>/<RecordName>.json, one record a file, all records of
// a folder of one type. A record type supplies `static T FromJson(RecordReader&)`.
//
// Loading a folder also loads every folder its references name; references are resolved after
// all of them are read, and the whole load is checked (unique Ids, references that resolve)
// before any of it is kept. On any failure a ContentError names the file and the field, and
// nothing of that load is used. Records are immutable and live as long as the Content.
// Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/RecordReader.h"

namespace engine {

class Content {
public:
    // Follows App::AssetsPath().
    Content() = default;
    explicit Content(std::filesystem::path root) : root_(std::move(root)) {}
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // The game's content (over App::AssetsPath()).
    static Content& Shared();

    std::filesystem::path Root() const;

    // Every record of folder, in ordinal (byte) order of the file names. Loads the folder on
    // first use; later calls return the same records. A folder that does not exist is empty.
    template <class T>
    std::span<const T* const> LoadAll(std::string_view folder) {
        const detail::FolderBase& f =
            Load(std::string(folder), typeid(T), detail::TypeNameOf(typeid(T)), &detail::LoadFolderAs<T>);
        return static_cast<const detail::Folder<T>&>(f).view;
    }
    // The record with that record name (file name without ".json"), or nullptr.
    template <class T>
    const T* Find(std::string_view folder, std::string_view name) {
        const detail::FolderBase& f =
            Load(std::string(folder), typeid(T), detail::TypeNameOf(typeid(T)), &detail::LoadFolderAs<T>);
        const auto it = f.byName.find(std::string(name));
        return it == f.byName.end() ? nullptr : static_cast<const T*>(f.records[it->second]);
    }
    // The record with that Id (a whole-number Id is matched by its decimal text), or nullptr.
    template <class T>
    const T* FindById(std::string_view folder, std::string_view id) {
        const detail::FolderBase& f =
            Load(std::string(folder), typeid(T), detail::TypeNameOf(typeid(T)), &detail::LoadFolderAs<T>);
        const auto it = f.byId.find(std::string(id));
        return it == f.byId.end() ? nullptr : static_cast<const T*>(f.records[it->second]);
    }
    template <class T>
    const T* FindById(std::string_view folder, long long id) {
        return FindById<T>(folder, std::string_view(std::to_string(id)));
    }

    // A text asset: the file at that path under the content folder ("translations.tsv",
    // "Names/first.txt"); none when absent. A name that leaves the content folder (absolute, or
    // with "..") throws std::invalid_argument.
    std::optional<std::string> Text(std::string_view name) const;

    // Forgets every loaded record (records handed out before become invalid).
    void Clear();

    // The record files of a folder in the order LoadAll uses.
    static std::vector<std::string> ListRecordFiles(const std::filesystem::path& dir) {
        return detail::ListRecordFiles(dir);
    }

private:
    const detail::FolderBase& Load(const std::string& folder, std::type_index type,
                                   const std::string& typeName, detail::FolderLoader loader);

    std::optional<std::filesystem::path> root_;
    std::map<std::string, std::unique_ptr<detail::FolderBase>, std::less<>> folders_;

    friend class ContentLoad;
};

}  // namespace engine

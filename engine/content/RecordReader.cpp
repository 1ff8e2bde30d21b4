/*
 * Does the type-independent part of loading a content folder, so that the template LoadFolderAs
 * can stay small. LoadFolderAs lists the folder once, then for each file parses it, builds the
 * record and registers it here. The listing order becomes the record order, and problems are
 * thrown as ContentError with the path.
 */
#include "engine/content/RecordReader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/platform/Files.h"

namespace engine::detail {

namespace fs = std::filesystem;

std::vector<std::string> ListRecordFiles(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return names;
    fs::directory_iterator it(dir, ec);
    if (ec) throw ContentError(dir.string(), "", "cannot list the folder: " + ec.message());
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) throw ContentError(dir.string(), "", "cannot list the folder: " + ec.message());
        const std::string name = it->path().filename().string();
        // The length test comes first because size() - 5 would wrap around on a shorter name. It
        // also drops a bare ".json", which would leave an empty record name. The match is
        // case-sensitive: "a.JSON" is skipped.
        if (name.size() <= 5 || name.front() == '.' || name.compare(name.size() - 5, 5, ".json") != 0)
            continue;
        if (!it->is_regular_file(ec)) continue;
        names.push_back(name);
    }
    // std::string compares bytes as unsigned chars: the same order on every file system.
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::json ParseRecordFile(const fs::path& path) {
    std::optional<std::string> text;
    try {
        text = Files::ReadAllText(path);
    } catch (const std::exception& e) {
        throw ContentError(path.string(), "", e.what());
    }
    if (!text) throw ContentError(path.string(), "", "the file is missing");
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(path.string(), "", std::string("not valid JSON: ") + e.what());
    }
    // An array or a number is valid JSON too, but RecordReader looks its fields up by key.
    if (!json.is_object()) throw ContentError(path.string(), "", "a record must be a JSON object");
    return json;
}

void RegisterRecord(FolderBase& folder, const std::string& name, const std::string& file,
                    const std::optional<std::string>& id, const std::string& idField, const void* record) {
    // The record's position, shared by files, idFields and records, so all three must grow
    // together. The Id check comes before these pushes: a duplicate throws while they are still in
    // step.
    const std::size_t index = folder.records.size();
    if (id) {
        const auto [it, added] = folder.byId.emplace(*id, index);
        if (!added)
            throw ContentError(file, idField,
                               "duplicate Id '" + *id + "' in folder '" + folder.folder +
                                   "': also used by '" + folder.files[it->second] + "'");
    }
    folder.byName.emplace(name, index);
    folder.files.push_back(file);
    // Records without an Id get an empty entry to keep the positions aligned.
    folder.idFields.push_back(id ? idField : std::string());
    folder.records.push_back(record);
}

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which accepts null. If
    // demangling fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return name;
}

}  // namespace engine::detail
